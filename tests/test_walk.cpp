// Getting into a game through the screens before play, as the other tests do.
#include <gtest/gtest.h>

#include "headless.h"
#include "quorv.h"
#include "walk.h"

using namespace game;

// The script is queued before game_main, which runs the whole game and returns only when it ends;
// Escape goes down once sound 74 has played. The set-up values 2, 2 and 500000 come back
// unchanged, but 4 comes back as 5.
TEST(Walk, Smoke)
{
    drv::Driver drv;
    drv::GameDir gd;
    drv::walk_to_game(drv, 2, 4, 2, 500000);
    drv.when([&] { return drv.count_played(74) > 0; }, [](drv::Input &in) { in.keys.insert(KEY_ESC); });
    std::string exe = gd.exe();
    char *argv[] = {exe.data(), nullptr};
    game_main(1, argv);
    EXPECT_EQ(mod, 2);
    EXPECT_EQ(t1, 5);
    EXPECT_EQ(u1, 2);
    EXPECT_EQ(leng, 500000);
}

TEST(Walk, TapEscapeOnSplash)
{
    drv::Driver drv;
    drv::GameDir gd;
    drv.when([] { return drv::showing(drv::Screen::splash); }, [](drv::Input &in) { in.keys.insert(KEY_ESC); });
    drv.key_up_after(1500, KEY_ESC);
    // An escape the game ignored would otherwise leave it waiting; the test wants a normal return
    // and exactly one shutdown.
    drv.idle_limit_ms = 20000;
    std::string exe = gd.exe();
    char *argv[] = {exe.data(), nullptr};
    EXPECT_NO_THROW(game_main(1, argv));
    EXPECT_EQ(drv.shutdowns, 1);
}
