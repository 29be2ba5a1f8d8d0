#include "app/core/versioning/file_types.h"
#include "app/core/versioning/hashing.h"
#include "app/core/versioning/path_rules.h"

#include <gtest/gtest.h>

using namespace tessarin::versioning;

TEST(FileTypes, Extensions)
{
    struct Case {
        char const* path;
        char const* ext;
    };
    Case const cases[] = {
        { "/a/Report.DOCX", "docx" },
        { "notes.", "" },
        { "README", "" },
        { ".bashrc", "bashrc" },
        { "C:\\dir\\x.Pdf", "pdf" },
        { "/a.b/c", "" },
        { "archive.tar.gz", "gz" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(extOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.ext)) << c.path;
}

TEST(FileTypes, MimeExclusionAndFirstClass)
{
    EXPECT_EQ(mimeOf(QStringLiteral("a.md")), QStringLiteral("text/markdown"));
    EXPECT_EQ(mimeOf(QStringLiteral("a.JPEG")), QStringLiteral("image/jpeg"));
    EXPECT_EQ(mimeOf(QStringLiteral("a.xyz")), QStringLiteral("application/octet-stream"));
    EXPECT_EQ(mimeOf(QStringLiteral("a")), QStringLiteral("application/octet-stream"));
    for (auto const* video : { "a.mp4", "b.MOV", "c.avi", "d.mkv", "e.webm", "f.m4v", "g.3gp", "h.wmv", "i.flv" })
        EXPECT_TRUE(isExcludedFromVersioning(QString::fromUtf8(video))) << video;
    EXPECT_FALSE(isExcludedFromVersioning(QStringLiteral("a.docx")));
    EXPECT_TRUE(isFirstClass(QStringLiteral("a.rtf")));
    EXPECT_FALSE(isFirstClass(QStringLiteral("a.doc")));
    EXPECT_FALSE(isFirstClass(QStringLiteral("a.mov")));
}

TEST(Hashing, DigestAndDocumentIds)
{
    EXPECT_EQ(sha256OfBytes(QByteArray("abc")),
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(sha256OfBytes({}), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));

    QString const ownerless = documentIdFor(QStringLiteral("/w/a.txt"));
    EXPECT_EQ(ownerless, QStringLiteral("doc_") + sha256OfBytes("/w/a.txt::").left(16));
    EXPECT_NE(ownerless, documentIdFor(QStringLiteral("/w/a.txt"), QStringLiteral("user:u1")));
    EXPECT_NE(documentIdFor(QStringLiteral("/w/a.txt"), QStringLiteral("user:u1")),
        documentIdFor(QStringLiteral("/w/a.txt"), QStringLiteral("user:u2")));
    // é is hashed as the single byte 0xE9, not as its two UTF-8 bytes.
    EXPECT_EQ(documentIdFor(QStringLiteral("/w/\u00E9.txt")),
        QStringLiteral("doc_") + sha256OfBytes(QByteArray("/w/\xE9.txt::")).left(16));
}

TEST(PathRules, Normalisation)
{
    struct Case {
        char const* in;
        char const* out;
    };
    Case const cases[] = {
        { "/a//b/./c/", "/a/b/c" },
        { "/a/b/../c", "/a/c" },
        { "/../a", "/a" },
        { "a/../../b", "../b" },
        { "", "." },
        { "/", "/" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(normalizePath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_TRUE(isStrictlyWithin(QStringLiteral("/a"), QStringLiteral("/a/x.txt")));
    EXPECT_FALSE(isStrictlyWithin(QStringLiteral("/a"), QStringLiteral("/ab/x.txt")));
    EXPECT_FALSE(isStrictlyWithin(QStringLiteral("/a"), QStringLiteral("/a")));
    EXPECT_EQ(rebasePath(QStringLiteral("/a/x/y.txt"), QStringLiteral("/a"), QStringLiteral("/b")),
        QStringLiteral("/b/x/y.txt"));
}
