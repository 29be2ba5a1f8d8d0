#include "engine/base/cow.h"
#include "engine/base/log.h"
#include "engine/base/rev.h"

#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace vellomar::base {
namespace {

    TEST(CopyOnWrite, ChangesInPlaceOnlyWhenUnique)
    {
        auto a = std::make_shared<std::vector<int>>(std::vector { 1, 2 });
        auto const* before = a.get();
        make_mut(a).push_back(3);
        EXPECT_EQ(a.get(), before); // sole owner: no copy

        auto b = a;
        make_mut(b).push_back(4);
        EXPECT_NE(b.get(), a.get()); // shared: the changer gets its own copy
        EXPECT_EQ(*a, (std::vector { 1, 2, 3 }));
        EXPECT_EQ(*b, (std::vector { 1, 2, 3, 4 }));

        Shared<std::vector<int>> c = std::make_shared<std::vector<int>>(std::vector { 7 });
        Shared<std::vector<int>> d = c;
        make_mut(d).push_back(8);
        EXPECT_EQ(*c, (std::vector { 7 }));
        EXPECT_EQ(*d, (std::vector { 7, 8 }));
        EXPECT_TRUE(same_object(c, c));
        EXPECT_FALSE(same_object(c, d));

        std::shared_ptr<int> empty;
        make_mut(empty) = 5;
        EXPECT_EQ(*empty, 5);
    }

    TEST(EditStamp, StampsAreUniqueAndNeverZeroAcrossThreads)
    {
        EXPECT_GE(REV.load(), 1u);
        std::vector<std::vector<uint64_t>> taken(4);
        std::vector<std::thread> threads;
        for (auto& list : taken)
            threads.emplace_back([&list] {
                for (int i = 0; i < 1000; ++i)
                    list.push_back(next_rev());
            });
        for (auto& t : threads)
            t.join();
        std::set<uint64_t> all;
        for (auto const& list : taken)
            all.insert(list.begin(), list.end());
        EXPECT_EQ(all.size(), 4000u);
        EXPECT_EQ(all.count(0), 0u);
    }

    TEST(Logging, OneLoggerPerModulePath)
    {
        auto a = logger("paginor_doc::edit");
        auto b = logger("paginor_doc::edit");
        auto c = logger("paginor_doc::kept");
        EXPECT_EQ(a.get(), b.get());
        EXPECT_NE(a.get(), c.get());
        EXPECT_EQ(a->name(), "paginor_doc::edit");
        set_log_level(spdlog::level::err);
        EXPECT_EQ(c->level(), spdlog::level::err);
        EXPECT_EQ(logger("paginor_doc::new")->level(), spdlog::level::err);
    }

}
}
