/*
 * Saves each named variable before changing it and puts the old state back at the end of the
 * scope.
 */
#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <initializer_list>
#include <optional>
#include <utility>

// Environment variables set (or unset, with no value) for one scope.
class EnvScope {
public:
    EnvScope(std::initializer_list<std::pair<const char*, std::optional<QByteArray>>> values) {
        for (const auto& [name, value] : values) {
            // A variable that was set but empty is kept apart from one that was not set.
            saved_.append(
                {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
            set(name, value);
        }
    }
    ~EnvScope() {
        for (const auto& [name, value] : saved_) set(name, value);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    static void set(const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Holds the name pointers, not copies, so the names must outlive the scope, as literals do.
    QVector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};
