#pragma once
// The connection that datasets and routines use when the caller names none.
// The program's data module fills the slot at start; platform code never
// reaches above itself for it.
class Connection;

void SetDefaultConnection(Connection* conn);
// The calling thread's own connection while a ThreadConnection stands,
// else the program's.
Connection* DefaultConnection();

// The default connection; DbError (08003) when none is set.
Connection& Db();

// While it lives, conn is the default connection of the thread that made it
// (a worker with a session of its own); every other thread keeps the
// program's.
class ThreadConnection {
public:
    explicit ThreadConnection(Connection& conn);
    ~ThreadConnection();
    ThreadConnection(const ThreadConnection&) = delete;
    ThreadConnection& operator=(const ThreadConnection&) = delete;

private:
    Connection* m_previous;
};
