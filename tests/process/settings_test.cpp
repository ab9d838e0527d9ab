/*
 * Pins the starting values of the global settings, read without any setup call.
 */
#include "process/settings.h"

#include <gtest/gtest.h>

TEST(ModellerSettings, StartFromTheBuiltInValues)
{
    EXPECT_EQ(worldFileName, "WORLD.WLD");
    EXPECT_EQ(editorPath, "C:\\UTILS\\K7.EXE");
    EXPECT_EQ(videoDriver, -2);
    EXPECT_EQ(videoMode, -2);
    EXPECT_EQ(coarseness, 6);
}
