#include "engine/base/limits.h"
#include "engine/base/worker_pool.h"
#include "engine/bridge/buffers.h"
#include "engine/bridge/dispatcher.h"
#include "engine/bridge/fingerprint.h"
#include "engine/bridge/functions.h"
#include "engine/bridge/tests/reply_collector.h"

#include <atomic>
#include <gmock/gmock.h>
#include <latch>
#include <new>
#include <pthread.h>
#include <stdexcept>
#include <thread>

using namespace vellomar::bridge;
using namespace vellomar::bridge::testing;
using ::testing::HasSubstr;

namespace {

// Ids of the functions these tests install; the engine's own table ends at 27.
constexpr int32_t kEchoId = 9001;
constexpr int32_t kThrowId = 9002;
constexpr int32_t kWrongResultId = 9003;
constexpr int32_t kRefuseId = 9004;

std::atomic<int> g_echo_runs { 0 };

std::vector<uint8_t> text_args(std::string_view text)
{
    WireWriter writer;
    (void)writer.text(text);
    return writer.take();
}

class Dispatcher : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        set_post_reply(&ReplyCollector::post);
        register_function({ kEchoId, "test", "echo", { WireType::Text }, ResultType::Text,
            [](CallArgs const& args) -> FunctionOutcome {
                ++g_echo_runs;
                return WireResult(args.text(0));
            } });
        register_function({ kThrowId, "test", "throw", { WireType::U32 }, ResultType::Nothing,
            [](CallArgs const& args) -> FunctionOutcome {
                if (args.u32(0) == 1)
                    throw std::runtime_error("broken on purpose");
                if (args.u32(0) == 2)
                    throw 42; // not an exception class: carries no message
                if (args.u32(0) == 3)
                    throw std::bad_alloc();
                return WireResult();
            } });
        register_function({ kWrongResultId, "test", "wrong_result", {}, ResultType::U64,
            [](CallArgs const&) -> FunctionOutcome { return WireResult(std::string("not a number")); } });
        register_function({ kRefuseId, "test", "refuse", {}, ResultType::Text,
            [](CallArgs const&) -> FunctionOutcome { return std::unexpected(std::string("no session 7")); } });
    }
};

}

TEST_F(Dispatcher, FingerprintRoundTripsThroughTheDispatcher)
{
    auto reply = call_and_wait(0, {});
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->size(), 5u);
    EXPECT_EQ((*reply)[0], kReplyOk);
    int32_t hash;
    std::memcpy(&hash, reply->data() + 1, 4);
    EXPECT_EQ(hash, kApiContentHash);
}

TEST_F(Dispatcher, TableNamesEveryFunctionInNameOrder)
{
    auto const table = function_table();
    std::vector<std::pair<std::string, std::string>> named; // (name, module) of ids 1..27
    for (auto const& entry : table) {
        if (entry.id >= 1 && entry.id <= 27)
            named.emplace_back(entry.name, entry.module);
    }
    ASSERT_EQ(named.size(), 27u);
    // Ids follow the names; an edit function comes before a viewer function of its name.
    for (size_t i = 1; i < named.size(); ++i) {
        auto const& [name, module] = named[i];
        auto const& [previous_name, previous_module] = named[i - 1];
        EXPECT_TRUE(previous_name < name || (previous_name == name && previous_module == "edit" && module == "viewer"))
            << previous_module << "::" << previous_name << " before " << module << "::" << name;
    }
    auto open = find_function(15);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->name, "open_session");
    EXPECT_EQ(open->args,
        (std::vector<WireType> { WireType::Text, WireType::Bytes, WireType::OptionalText, WireType::OptionalText }));
}

TEST_F(Dispatcher, UnknownIdsAnswerAnErrorAndRunNothing)
{
    int const runs_before = g_echo_runs;
    for (int32_t id : { -1, 28, 9000, 1 << 30 }) {
        auto reply = call_and_wait(id, text_args("x"));
        ASSERT_TRUE(reply) << id;
        auto const text = text_reply(*reply);
        EXPECT_EQ(text.code, kReplyError) << id;
        EXPECT_THAT(text.text, HasSubstr(std::to_string(id)));
    }
    EXPECT_EQ(g_echo_runs, runs_before);
}

TEST_F(Dispatcher, FunctionsNotBuiltYetAnswerAnErrorNotASuccess)
{
    WireWriter session;
    session.u64(1);
    auto reply = call_and_wait(2, session.data()); // close_session
    ASSERT_TRUE(reply);
    auto const text = text_reply(*reply);
    EXPECT_EQ(text.code, kReplyError);
    EXPECT_EQ(text.text, "The engine function edit::close_session is not available yet.");

    // Its arguments are still checked: one byte too many is a malformed buffer.
    auto with_extra = session.data();
    with_extra.push_back(0);
    auto malformed = call_and_wait(2, with_extra);
    ASSERT_TRUE(malformed);
    EXPECT_EQ(text_reply(*malformed).code, kReplyFault);
}

TEST_F(Dispatcher, MalformedArgumentsAreFaultsAndTheFunctionDoesNotRun)
{
    struct Case {
        char const* name;
        std::vector<uint8_t> data;
    };
    auto extra = text_args("abc");
    extra.push_back(0);
    auto short_text = text_args("abc");
    short_text.pop_back();
    Case const cases[] = {
        { "one byte more than the arguments need", extra },
        { "text running past the end", short_text },
        { "invalid UTF-8", text_args("\xC3\x28") },
        { "empty buffer", {} },
    };
    for (auto const& c : cases) {
        int const runs_before = g_echo_runs;
        auto reply = call_and_wait(kEchoId, c.data);
        ASSERT_TRUE(reply) << c.name;
        auto const text = text_reply(*reply);
        EXPECT_EQ(text.code, kReplyFault) << c.name;
        EXPECT_THAT(text.text, HasSubstr("malformed argument buffer")) << c.name;
        EXPECT_EQ(g_echo_runs, runs_before) << c.name;
    }
}

TEST_F(Dispatcher, FrameLengthsThatDoNotFitAreFaults)
{
    struct Case {
        char const* name;
        bool buffer;
        int32_t buffer_length;
        int32_t data_length;
    };
    Case const cases[] = {
        { "data longer than the buffer", true, 4, 5 },
        { "negative data length", true, 4, -1 },
        { "negative buffer length", true, -4, 0 },
        { "no buffer for a nonzero length", false, 8, 8 },
    };
    auto& collector = ReplyCollector::instance();
    for (auto const& c : cases) {
        int64_t const port = collector.new_port();
        uint8_t* buffer = c.buffer ? bytes_new(8) : nullptr;
        call_dispatcher(kEchoId, port, buffer, c.buffer_length, c.data_length);
        auto reply = collector.wait(port);
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(text_reply(*reply).code, kReplyFault) << c.name;
    }
}

TEST_F(Dispatcher, ResultsAndErrorTextsKeepTheirBytes)
{
    auto echoed = call_and_wait(kEchoId, text_args("h\xC3\xA9llo"));
    ASSERT_TRUE(echoed);
    EXPECT_EQ(*echoed, [] {
        WireWriter w;
        w.u8(0);
        (void)w.text("h\xC3\xA9llo");
        return w.take();
    }());

    auto refused = call_and_wait(kRefuseId, {});
    ASSERT_TRUE(refused);
    auto const text = text_reply(*refused);
    EXPECT_EQ(text.code, kReplyError);
    EXPECT_EQ(text.text, "no session 7");
}

TEST_F(Dispatcher, ThrowingCallsBecomeFaultRepliesAndLaterCallsWork)
{
    auto u32_args = [](uint32_t value) {
        WireWriter w;
        w.u32(value);
        return w.take();
    };
    auto thrown = call_and_wait(kThrowId, u32_args(1));
    ASSERT_TRUE(thrown);
    EXPECT_EQ(text_reply(*thrown).code, kReplyFault);
    EXPECT_EQ(text_reply(*thrown).text, "broken on purpose");

    // Running out of memory is an error of the call, with the engine's text.
    auto out_of_memory = call_and_wait(kThrowId, u32_args(3));
    ASSERT_TRUE(out_of_memory);
    EXPECT_EQ(text_reply(*out_of_memory).code, kReplyError);
    EXPECT_EQ(text_reply(*out_of_memory).text, vellomar::base::limits::kOutOfMemoryText);

    auto anonymous = call_and_wait(kThrowId, u32_args(2));
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(text_reply(*anonymous).code, kReplyFault);
    EXPECT_EQ(text_reply(*anonymous).text, kUnknownFaultText);

    // Every worker still serves: more calls than threads all succeed.
    auto& collector = ReplyCollector::instance();
    auto const count = static_cast<int64_t>(2 * vellomar::base::WorkerPool::shared().thread_count());
    int64_t const first = collector.new_ports(count);
    for (int64_t port = first; port < first + count; ++port)
        post_call(kThrowId, port, u32_args(0));
    ASSERT_TRUE(collector.wait_all(first, count));
    for (int64_t port = first; port < first + count; ++port)
        EXPECT_EQ(*collector.wait(port), std::vector<uint8_t> { 0 });
}

TEST_F(Dispatcher, AResultOfTheWrongTypeIsAFault)
{
    auto reply = call_and_wait(kWrongResultId, {});
    ASSERT_TRUE(reply);
    EXPECT_EQ(text_reply(*reply).code, kReplyFault);
}

TEST_F(Dispatcher, ThousandConcurrentCallsEachGetExactlyOneReply)
{
    auto& collector = ReplyCollector::instance();
    constexpr int64_t kCalls = 1000;
    constexpr int64_t kThreads = 8;
    int64_t const first = collector.new_ports(kCalls);
    std::vector<std::thread> callers;
    for (int64_t t = 0; t < kThreads; ++t) {
        callers.emplace_back([&, t] {
            for (int64_t port = first + t; port < first + kCalls; port += kThreads)
                post_call(kEchoId, port, text_args(std::to_string(port)));
        });
    }
    for (auto& caller : callers)
        caller.join();
    ASSERT_TRUE(collector.wait_all(first, kCalls));
    ASSERT_TRUE(shutdown(std::chrono::milliseconds(-1)));
    for (int64_t port = first; port < first + kCalls; ++port) {
        ASSERT_EQ(collector.reply_count(port), 1u) << port;
        auto const reply = text_reply(*collector.wait(port));
        EXPECT_EQ(reply.code, kReplyOk);
        EXPECT_EQ(reply.text, std::to_string(port)); // each reply went to its own call's port
    }
}

TEST_F(Dispatcher, CallsRunInParallelOnLargeStacks)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one processor";
    // Each call waits until the other one runs too; on a pool that ran one call at a
    // time both would give up and answer "alone".
    static std::latch* both_running;
    std::latch latch(2);
    both_running = &latch;
    constexpr int32_t kMeetId = 9005;
    register_function({ kMeetId, "test", "meet", {}, ResultType::Text, [](CallArgs const&) -> FunctionOutcome {
                           both_running->count_down();
                           bool met = false;
                           for (int i = 0; i < 20000 && !met; ++i) { // at most ~20 s of 1 ms naps
                               met = both_running->try_wait();
                               if (!met)
                                   std::this_thread::sleep_for(std::chrono::milliseconds(1));
                           }
                           pthread_attr_t attributes;
                           size_t stack = 0;
                           pthread_getattr_np(pthread_self(), &attributes);
                           pthread_attr_getstacksize(&attributes, &stack);
                           pthread_attr_destroy(&attributes);
                           return WireResult(std::string(met ? "met" : "alone") + " "
                               + (stack >= vellomar::base::WorkerPool::kStackBytes ? "large" : "small"));
                       } });
    auto& collector = ReplyCollector::instance();
    int64_t const first = collector.new_ports(2);
    post_call(kMeetId, first, {});
    post_call(kMeetId, first + 1, {});
    ASSERT_TRUE(collector.wait_all(first, 2));
    EXPECT_EQ(text_reply(*collector.wait(first)).text, "met large");
    EXPECT_EQ(text_reply(*collector.wait(first + 1)).text, "met large");
}

TEST_F(Dispatcher, ShutdownWaitsForQueuedCalls)
{
    static std::atomic<bool> release { false };
    constexpr int32_t kGateId = 9006;
    register_function({ kGateId, "test", "gate", {}, ResultType::Nothing, [](CallArgs const&) -> FunctionOutcome {
                           while (!release)
                               std::this_thread::sleep_for(std::chrono::milliseconds(1));
                           return WireResult();
                       } });
    auto& collector = ReplyCollector::instance();
    int64_t const port = collector.new_port();
    post_call(kGateId, port, {});
    EXPECT_FALSE(shutdown(std::chrono::milliseconds(20))); // the gated call is still running
    release = true;
    EXPECT_TRUE(shutdown(std::chrono::milliseconds(-1)));
    EXPECT_EQ(collector.reply_count(port), 1u); // drained means answered
}

TEST_F(Dispatcher, TheSynchronousDispatcherOffersNoFunction)
{
    uint8_t* buffer = bytes_new(4);
    auto const reply = call_sync(0, buffer, 4);
    EXPECT_EQ(text_reply(reply).code, kReplyError);
}

TEST(Buffers, AllocateZeroFilledAndGrowWithZeros)
{
    uint8_t* bytes = bytes_new(3);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2], 0);
    bytes[0] = 7;
    bytes = bytes_resize(bytes, 3, 1000);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[999], 0);
    bytes_free(bytes, 1000);

    EXPECT_EQ(bytes_new(-1), nullptr);
    uint8_t* empty = bytes_new(0);
    EXPECT_NE(empty, nullptr); // an empty vector is still a vector, not a failure
    bytes_free(empty, 0);
}
