#pragma once
// Ends the user-interface thread's server session inside the call under
// test, as an administrator or a dropped network would: another session
// holds a table the call reads or writes, waits until the call queues
// behind it, ends the waiting session and lets go.
#include <QString>
#include <atomic>
#include <thread>

class EndSessionInCall {
public:
    // Holds table from now on; the session ended is the default
    // connection's at this moment.
    EndSessionInCall(const QString& dbName, const QString& table);
    ~EndSessionInCall();
    EndSessionInCall(const EndSessionInCall&) = delete;
    EndSessionInCall& operator=(const EndSessionInCall&) = delete;

    // Done: the session was ended, or no call queued within 20 s.
    bool done() const { return m_done; }
    // The session was ended while its call waited.
    bool ended() const { return m_ended; }
    int pid() const { return m_pid; }

private:
    int m_pid;
    std::atomic<bool> m_done{false}, m_ended{false};
    std::thread m_thread;
};
