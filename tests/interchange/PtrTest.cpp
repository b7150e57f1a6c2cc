/*
 * Checks the reference-counted Ptr. Copies and assignments share one count, and the object is
 * deleted only when its last sharer goes. Self-assignment, sharing assignment and a reset to the
 * object already held change nothing. Moves hand over a share without counting, and copies made on
 * several threads leave the count right. Each Tracked object adds to a counter its test owns when
 * destroyed, so the tests see exactly when, and how often, Ptr deletes it.
 */
#include "interchange/Ptr.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using XmlStuff::MakePtr;
using XmlStuff::Ptr;

namespace {

// Counts its destructions in a counter the test owns.
struct Tracked {
    // deaths points at a counter that outlives the object; value lets a test see which object a
    // pointer holds.
    explicit Tracked(int* deaths, int value = 0) : deaths(deaths), value(value) {}
    // One increment per destruction, so a double delete would show as a count of 2 or more.
    ~Tracked() { ++*deaths; }
    int* deaths;
    int value;
};

TEST(PtrTest, SharedObjectIsDeletedExactlyWhenTheLastPointerGoes) {
    int deaths = 0;
    {
        Ptr<Tracked> first = MakePtr<Tracked>(&deaths, 7);
        {
            Ptr<Tracked> second(first);
            {
                Ptr<Tracked> third;
                // An empty pointer assigned from second takes a share, raising the count from 2 to
                // 3.
                third = second;
                EXPECT_EQ(first.UseCount(), 3);
                EXPECT_EQ(third->value, 7);
                EXPECT_EQ(third.Get(), first.Get());
            }
            // Dropping third takes the count from 3 to 2, and the object survives.
            EXPECT_EQ(deaths, 0);
            EXPECT_EQ(first.UseCount(), 2);
        }
        EXPECT_EQ(deaths, 0);
    }
    // Only when first goes does the count reach zero, giving the single destruction.
    EXPECT_EQ(deaths, 1);
}

TEST(PtrTest, SelfAssignmentAndEmptyToEmptyChangeNothing) {
    int deaths = 0;
    Ptr<Tracked> p = MakePtr<Tracked>(&deaths);
    Ptr<Tracked>& alias = p;
    // Assigning through a reference to itself must neither release nor free the object.
    p = alias;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(p.UseCount(), 1);

    Ptr<Tracked> sharing(p);
    sharing = p; // already shares the same count block
    // Still 2: the sharing assignment neither added nor dropped a share.
    EXPECT_EQ(p.UseCount(), 2);

    Ptr<Tracked> emptyA;
    Ptr<Tracked> emptyB;
    // Both are empty, so there is nothing to release or count.
    emptyA = emptyB;
    EXPECT_TRUE(emptyA.IsEmpty());
    EXPECT_EQ(emptyA.UseCount(), 0);
}

TEST(PtrTest, AssignmentReleasesTheOldShareAndTakesTheNewOne) {
    int oldDeaths = 0;
    int newDeaths = 0;
    Ptr<Tracked> p = MakePtr<Tracked>(&oldDeaths);
    Ptr<Tracked> other = MakePtr<Tracked>(&newDeaths);
    // p's old object had no other sharer, so it is destroyed, and other is now shared by two.
    p = other;
    EXPECT_EQ(oldDeaths, 1);
    EXPECT_EQ(newDeaths, 0);
    EXPECT_EQ(other.UseCount(), 2);

    p = Ptr<Tracked>(); // assigning an empty pointer drops the share
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(other.UseCount(), 1);
}

TEST(PtrTest, ResetDropsTheShareAndOwnsTheNewObject) {
    int firstDeaths = 0;
    int secondDeaths = 0;
    Ptr<Tracked> p = MakePtr<Tracked>(&firstDeaths);
    Ptr<Tracked> keeper(p);

    // release hands the raw object to Reset, which takes ownership. keeper keeps the first object
    // alive.
    p.Reset(std::make_unique<Tracked>(&secondDeaths, 2).release());
    EXPECT_EQ(firstDeaths, 0) << "the other pointer still shares the first object";
    EXPECT_EQ(p->value, 2);
    EXPECT_EQ(p.UseCount(), 1);
    // keeper is now the sole holder of the first object.
    EXPECT_EQ(keeper.UseCount(), 1);

    // Resetting to the object already held must not free it.
    p.Reset(p.Get());
    EXPECT_EQ(secondDeaths, 0);
    EXPECT_EQ(p->value, 2);

    // With no argument, Reset drops the only share, which destroys the second object.
    p.Reset();
    EXPECT_EQ(secondDeaths, 1);
    EXPECT_TRUE(p.IsEmpty());
}

TEST(PtrTest, MoveTransfersTheShareWithoutCounting) {
    int deaths = 0;
    Ptr<Tracked> source = MakePtr<Tracked>(&deaths);
    // The moved-from pointer is left empty, and the count stays at 1 rather than rising to 2.
    Ptr<Tracked> target(std::move(source));
    EXPECT_TRUE(source.IsEmpty()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(target.UseCount(), 1);

    Ptr<Tracked> other = MakePtr<Tracked>(&deaths);
    // Move-assignment frees other's own object (deaths goes from 0 to 1) and takes target's share
    // without incrementing.
    other = std::move(target);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(other.UseCount(), 1);
}

TEST(PtrTest, CopiesMadeAndDroppedOnSeveralThreadsKeepTheCountRight) {
    int deaths = 0;
    Ptr<Tracked> shared = MakePtr<Tracked>(&deaths);
    std::vector<std::thread> threads;
    // 8 threads each copy twice per iteration, 20000 times: 320000 increments that must all be
    // matched by decrements.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                Ptr<Tracked> copy(shared);
                Ptr<Tracked> another;
                another = copy;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // After every join, shared is again the only holder, and the object was never freed.
    EXPECT_EQ(shared.UseCount(), 1);
    EXPECT_EQ(deaths, 0);
    shared.Reset();
    EXPECT_EQ(deaths, 1);
}

} // namespace
