// The built asset file: password, kinds, and the content the game relies on.
#include <gtest/gtest.h>

#include "assets.h"
#include "headless.h"
#include "quorv.h"
#include "tables.h"

using namespace game;

TEST(Assets, LoadsWithThePasswordOnly)
{
    drv::Driver drv;
    packfile_password(nullptr);
    EXPECT_EQ(load_datafile(drv::Driver::built_dat().c_str()), nullptr);
    packfile_password("0000000000000000");
    EXPECT_EQ(load_datafile(drv::Driver::built_dat().c_str()), nullptr);
    DATAFILE *dat = load_assets(drv::Driver::built_dat());
    ASSERT_NE(dat, nullptr);
    EXPECT_TRUE(assets_look_right(dat));
    unload_datafile(dat);
    packfile_password(nullptr);
}
