#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>

#include "lib/QUBRAdb.h"
#include "testsupport/EnvScope.h"
#include "testsupport/MariaDbServer.h"

// This workstation's time zone named for one scope ("Asia/Tokyo"), as its system names it.
class WorkstationZone {
public:
    explicit WorkstationZone(const char* zone) : env_({{"TZ", QByteArray(zone)}}) { ::tzset(); }
    WorkstationZone(const WorkstationZone&) = delete;
    WorkstationZone& operator=(const WorkstationZone&) = delete;

private:
    // Read again once the variable is back, after env_ has gone.
    struct ReadAgain {
        ~ReadAgain() { ::tzset(); }
    } readAgain_;
    EnvScope env_;
};

// The global time zone of the test process's server ('+00:00', 'SYSTEM') for one scope, set
// as its administrator does; what it was is put back at the end. A session connected before
// a change keeps what it had.
class ServerZone {
public:
    explicit ServerZone(const QString& zone)
        : before_(
              MariaDbServer::instance().adminValue(QStringLiteral("select @@global.time_zone")).toString()) {
        set(zone);
    }
    ~ServerZone() { set(before_); }
    ServerZone(const ServerZone&) = delete;
    ServerZone& operator=(const ServerZone&) = delete;

    static bool set(const QString& zone) {
        return MariaDbServer::instance().adminExec(QStringLiteral("SET GLOBAL time_zone=") + QUBRAsq(zone));
    }
    // The zone of the server's machine, which 'SYSTEM' stands for.
    static QString systemZone() {
        return MariaDbServer::instance().adminValue(QStringLiteral("select @@system_time_zone")).toString();
    }

private:
    QString before_;
};
