// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// One window for pages opened together. Explorer starts a program once per
// selected file; the processes started so find each other through a named
// pipe (Windows) or a local socket (elsewhere), named for this user and
// session: the first to come listens for a short while and opens every
// page, the others hand it theirs and end without a window.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

namespace plat {

class PageGathering {
  public:
    // How long a gathering process listens after it starts to; each arrival
    // lengthens it by kGatheringMore, up to kGatheringMost in all.
    static constexpr std::chrono::milliseconds kGatheringTime{800};
    static constexpr std::chrono::milliseconds kGatheringMore{300};
    static constexpr std::chrono::milliseconds kGatheringMost{2000};
    // What a gathering process takes from another: anything beyond is
    // refused whole, and that process opens its own window.
    static constexpr int kMostPages = 1000;
    static constexpr int kLongestPath = 32 * 1024;

    // With no pages it does nothing. Otherwise it hands them to a process
    // that gathers, or becomes that process and listens on a thread.
    explicit PageGathering(const QStringList& pages);
    ~PageGathering();
    PageGathering(const PageGathering&) = delete;
    PageGathering& operator=(const PageGathering&) = delete;

    // Another process took the pages: this one has nothing to show.
    bool HandedOn() const { return handedOn_; }
    // `done` gets this process's pages first, then those handed in, in the
    // order they came: at once where this process does not gather, else on
    // the window's thread once the gathering time is over, so that the
    // windows show meanwhile. The object must outlive the event loop.
    void WhenGathered(std::function<void(const QStringList&)> done);

    struct Listener;

  private:
    QStringList own_;
    bool handedOn_ = false;
    std::unique_ptr<Listener> listener_;
};

}  // namespace plat
