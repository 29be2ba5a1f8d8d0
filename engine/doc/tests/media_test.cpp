// The media store: each content stored once, under generated names.

#include "document_test_util.h"

#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    SharedBytes bytes(Bytes b) { return std::make_shared<Bytes const>(std::move(b)); }

    TEST(Media, SameBytesAreStoredOnce)
    {
        Document doc;
        EXPECT_EQ(doc.add_media({ 1, 2 }, "png"), "image1.png");
        EXPECT_EQ(doc.add_media({ 3 }, "png"), "image2.png");
        EXPECT_EQ(doc.add_media({ 1, 2 }, "jpeg"), "image1.png");
        EXPECT_EQ(doc.media.size(), 2u);
        EXPECT_EQ(*doc.media.at("image2.png"), (Bytes { 3 }));
    }

    TEST(Media, NamesSkipOnlyTakenFullNames)
    {
        Document doc;
        doc.media["image1.png"] = bytes({ 1 });
        doc.media["image5.jpeg"] = bytes({ 5 });
        EXPECT_EQ(doc.add_media({ 10 }, "png"), "image3.png");
        EXPECT_EQ(doc.add_media({ 11 }, "png"), "image4.png");
        EXPECT_EQ(doc.add_media({ 12 }, "png"), "image5.png");
        // Content read from a file is found through the rebuilt index.
        EXPECT_EQ(doc.add_media({ 5 }, "png"), "image5.jpeg");
    }

    TEST(Media, ReplacedEntryIsNotFoundByItsOldBytes)
    {
        Document doc;
        std::string const name = doc.add_media({ 7, 7 }, "png");
        doc.media[name] = bytes({ 8 }); // replaced in place, same name, same count
        std::string const again = doc.add_media({ 7, 7 }, "png");
        EXPECT_NE(again, name);
        EXPECT_EQ(*doc.media.at(again), (Bytes { 7, 7 }));
        // The new bytes under the old name are found by their content.
        EXPECT_EQ(doc.add_media({ 8 }, "png"), name);
    }

    TEST(Media, RemovedEntryIsNotReturned)
    {
        Document doc;
        std::string const a = doc.add_media({ 1 }, "png");
        doc.add_media({ 2 }, "png");
        doc.media.erase(a);
        std::string const b = doc.add_media({ 1 }, "png");
        EXPECT_TRUE(doc.media.contains(b));
        EXPECT_EQ(*doc.media.at(b), (Bytes { 1 }));
    }

    TEST(Media, IndexRebuildKeepsTheLaterNameForEqualBytes)
    {
        ByteStore media { { "a.png", bytes({ 1 }) }, { "b.png", bytes({ 1 }) } };
        MediaIndex index;
        index.nextNumber = 9;
        index.rebuild(media);
        EXPECT_EQ(index.knownCount, 2u);
        EXPECT_EQ(index.nextNumber, 0u);
        EXPECT_EQ(index.find(media, Bytes { 1 }), "b.png");
        EXPECT_EQ(index.find(media, Bytes { 2 }), std::nullopt);
        EXPECT_EQ(MediaIndex {}.find(media, Bytes { 1 }), std::nullopt);
    }

    TEST(Media, CopiesShareBuffers)
    {
        Document doc;
        std::string const name = doc.add_media(Bytes(1000, 9), "png");
        Document const copy = doc;
        EXPECT_EQ(doc.media.at(name).get(), copy.media.at(name).get());
        EXPECT_TRUE(same_bytes(doc.media, copy.media));
    }

}
}
