#include "platform/window/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

volatile sig_atomic_t g_ownHandlerRan = 0;
void OwnHandler(int) {
    g_ownHandlerRan = 1;
}

}  // namespace

using namespace platform::window;

// Nested watches: a signal is noted (once) while any watch lasts, and puts the default action back;
// the last watch to stop puts back the handler the first replaced, for each of the three signals.
TEST(TerminationSignals, TheLastStopPutsTheReplacedHandlerBack) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        struct sigaction own {
        }, previous{};
        own.sa_handler = &OwnHandler;
        sigemptyset(&own.sa_mask);
        sigaction(signal, &own, &previous);
        g_ownHandlerRan = 0;
        WatchTerminationSignals();
        WatchTerminationSignals();
        StopWatchingTerminationSignals();
        std::raise(signal);
        EXPECT_TRUE(TakeTerminationRequest() && !TakeTerminationRequest() && !g_ownHandlerRan);
        // The signal taken put the default action back: a second one ends a program that no longer answers.
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
        WatchTerminationSignals();
        StopWatchingTerminationSignals();
        StopWatchingTerminationSignals();
        std::raise(signal);
        EXPECT_TRUE(!TakeTerminationRequest() && g_ownHandlerRan);
        sigaction(signal, &previous, nullptr);
    }
}
