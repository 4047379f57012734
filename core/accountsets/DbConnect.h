#pragma once
#include "platform/db/Connection.h"
#include <QString>
#include <stdexcept>

// A failure of the hosted-service resolution (download, document, central
// database). It is not a connection failure: it passes to the caller.
class ServiceError : public std::runtime_error {
public:
    explicit ServiceError(const QString& m) : std::runtime_error(m.toStdString()), message(m) {}
    QString message;
};

// Settings of a server name: "." or empty is the local instance; any other
// name is host or host:port over TCP with the given login. Catalog "MSDB"
// is the registry database msdb; an empty catalog is the server's default
// database.
ConnectParams ServerParams(const QString& Server, const QString& User, const QString& Password,
                           const QString& Catalog);

bool ConnectDataBase(Connection& Conn, QString Server, QString User, QString Password, QString Catalog);
bool TestConnection(QString Server, QString User, QString Password, QString Catalog);
bool UseDataBase(Connection& Conn, const QString& DbName);

void GetServerByName(const QString& Name, QString& Catalog, QString& User, QString& Password, QString& Server);
void ReadDbXml(QString& Server, QString& Catalog, QString& User, QString& Password, bool UseSecondIp);
void ReadDbXmlBak(QString& Server, QString& Catalog, QString& User, QString& Password, bool UseSecondIp);

void EncodeStr(const QString& Text, QString& Result);
void DecodeStr(const QString& Text, QString& Result);

// Name of a Windows version by platform id and version number; Linux is
// none of the listed platforms.
QString WinVersionName(int platformId, int major, int minor);
void GetWinVersion(QString& Name);

// The hosted service's endpoints and domain labels. They come from
// ConfigServer.ini, section "HostedService" (keys PrimaryHost, SecondaryHost,
// PrimaryLabel, SecondaryLabel); empty by default, so no name is hosted.
struct HostedService {
    QString primaryHost;
    QString secondaryHost;
    QString primaryLabel;   // seven characters, ending with a dot
    QString secondaryLabel; // eight characters, ending with a dot
    int timeoutMs = 15000;
};
HostedService HostedSettings();
