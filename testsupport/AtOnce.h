#pragma once

#include <QThread>

#include <functional>
#include <memory>
#include <vector>

// Runs each piece of work on a thread of its own, all started before any is waited for,
// as workstations (or workers) that meet on the database; returns when all have ended.
// Each thread opens its own connection on first use.
inline void runAtOnce(const std::vector<std::function<void()>>& works) {
    std::vector<std::unique_ptr<QThread>> threads;
    for (const auto& w : works) threads.emplace_back(QThread::create(w));
    for (auto& t : threads) t->start();
    for (auto& t : threads) t->wait();
}
