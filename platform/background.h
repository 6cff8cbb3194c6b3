// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// One piece of work at a time off the window's thread, its result handed
// back on the window's thread, so that a long read never freezes a window.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <thread>

namespace plat {

class Background : public QObject {
  public:
    using QObject::QObject;
    // A window closed mid-work waits for it; its result is dropped.
    ~Background() override {
        if (thread_.joinable()) thread_.join();
    }

    bool Busy() const { return busy_; }

    template <class Result>
    void Run(std::function<Result()> work, std::function<void(Result)> done) {
        if (thread_.joinable()) thread_.join();
        busy_ = true;
        thread_ = std::thread([this, work = std::move(work), done = std::move(done)] {
            auto result = std::make_shared<Result>(work());
            QMetaObject::invokeMethod(
                this,
                [this, result, done] {
                    busy_ = false;
                    done(std::move(*result));
                },
                Qt::QueuedConnection);
        });
    }

  private:
    std::thread thread_;
    bool busy_ = false;
};

}  // namespace plat
