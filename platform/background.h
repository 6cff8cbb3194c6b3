// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// One piece of work at a time off the window's thread, its result handed
// back on the window's thread, so that a long read never freezes a window.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace plat {

class Background : public QObject {
  public:
    using QObject::QObject;
    // A window closed mid-work does not wait for it: the work runs on by
    // itself and its result is dropped.
    ~Background() override {
        const std::lock_guard<std::mutex> lock(owner_->mutex);
        owner_->alive = nullptr;
    }

    bool Busy() const { return busy_; }

    // `done` gets what `work` returned, or `failure` if `work` threw: no
    // exception ever leaves the worker's thread.
    template <class Result>
    void Run(std::function<Result()> work, std::function<void(Result)> done, Result failure) {
        busy_ = true;
        auto failed = std::make_shared<Result>(std::move(failure));
        try {
            std::thread([owner = owner_, work = std::move(work), done, failed] {
                std::shared_ptr<Result> result = failed;
                try {
                    result = std::make_shared<Result>(work());
                } catch (...) {
                }
                const std::lock_guard<std::mutex> lock(owner->mutex);
                if (owner->alive == nullptr) return;
                try {
                    QMetaObject::invokeMethod(
                        owner->alive,
                        [self = owner->alive, result, done] {
                            self->busy_ = false;
                            done(std::move(*result));
                        },
                        Qt::QueuedConnection);
                } catch (...) {
                }
            }).detach();
        } catch (const std::system_error&) {
            busy_ = false;
            done(std::move(*failed));
        }
    }

  private:
    // Shared with the workers: whom to hand a result to, while there is one.
    struct Owner {
        std::mutex mutex;
        Background* alive = nullptr;
    };
    static std::shared_ptr<Owner> OwnedBy(Background* self) {
        auto owner = std::make_shared<Owner>();
        owner->alive = self;
        return owner;
    }
    std::shared_ptr<Owner> owner_ = OwnedBy(this);
    bool busy_ = false;
};

}  // namespace plat
