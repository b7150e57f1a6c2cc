/*
 * Tests password hashing under a global hash cost. The fixture saves the current cost, lowers it
 * to the minimum for each test and restores the saved value in TearDown, so the change never
 * outlives a test.
 */
#include "model/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

class PasswordHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = password::CurrentHashCost();
        password::SetHashCost(password::MinimumHashCost());
    }
    void TearDown() override { password::SetHashCost(saved_); }

private:
    password::HashCost saved_{};
};

TEST_F(PasswordHashTest, HashIsSaltedAndChecksWithoutRegardToCase) {
    const QString a = password::HashPassword("Secret1");
    const QString b = password::HashPassword("Secret1");
    ASSERT_TRUE(password::IsPasswordHash(a));
    // Two hashes of one password differ, so each carries its own salt, yet checking succeeds
    // against either.
    EXPECT_NE(a, b); // salted
    EXPECT_FALSE(a.contains("Secret1", Qt::CaseInsensitive));
    EXPECT_TRUE(password::CheckPassword("secret1", a));
    EXPECT_TRUE(password::CheckPassword("SECRET1", b));
    EXPECT_FALSE(password::CheckPassword("Secret2", a));
    EXPECT_FALSE(password::CheckPassword("", a));
}

TEST_F(PasswordHashTest, PlainStoredValuesCompareAsTextIgnoringCase) {
    // A stored value that is not a hash is compared as plain text, ignoring case.
    EXPECT_TRUE(password::CheckPassword("TeaCher", "teacher"));
    EXPECT_FALSE(password::CheckPassword("teacher2", "teacher"));
    EXPECT_TRUE(password::CheckPassword("", ""));
    EXPECT_EQ(password::HashPassword(""), "");
}

} // namespace
