// SPDX-License-Identifier: MIT
// Reference counts and the autorelease pools: which pool autorelease() fills, and when objects go.
#include "core/Ref.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Counts its own destruction.
class Counted : public Ref {
public:
    explicit Counted(int& deaths) : deaths_(deaths) {}

protected:
    ~Counted() override { ++deaths_; }

private:
    int& deaths_;
};

TEST(AutoreleasePool, AutoreleaseFillsTheInstalledPool) {
    int deaths = 0;
    AutoreleasePool* before = &AutoreleasePool::current();
    {
        AutoreleasePool frame;
        AutoreleasePool::setCurrent(&frame);
        Ref* r = (new Counted(deaths))->autorelease();
        EXPECT_TRUE(frame.contains(r));
        EXPECT_EQ(deaths, 0);
        frame.drain();
        EXPECT_EQ(deaths, 1);
        AutoreleasePool::setCurrent(before);
    }
    EXPECT_EQ(&AutoreleasePool::current(), before);
}

TEST(AutoreleasePool, ObjectsHeldWithoutAPoolMoveIntoTheNextOneInstalled) {
    int deaths = 0;
    AutoreleasePool* before = &AutoreleasePool::current();
    AutoreleasePool::setCurrent(nullptr);
    AutoreleasePool& holding = AutoreleasePool::current();
    Ref* r = (new Counted(deaths))->autorelease();
    EXPECT_TRUE(holding.contains(r));
    {
        AutoreleasePool frame;
        AutoreleasePool::setCurrent(&frame);
        EXPECT_FALSE(holding.contains(r));
        EXPECT_TRUE(frame.contains(r));
        frame.drain();
        EXPECT_EQ(deaths, 1);
    }
    // A destroyed pool is no longer current: autorelease never writes into a dead pool.
    EXPECT_EQ(&AutoreleasePool::current(), &holding);
    AutoreleasePool::setCurrent(before == &holding ? nullptr : before);
}

TEST(Ref, ReleaseOfTheLastReferenceDeletes) {
    int deaths = 0;
    Ref* r = new Counted(deaths);
    r->retain();
    EXPECT_EQ(r->refCount(), 2u);
    r->release();
    EXPECT_EQ(deaths, 0);
    r->release();
    EXPECT_EQ(deaths, 1);
}

}  // namespace
}  // namespace ov
