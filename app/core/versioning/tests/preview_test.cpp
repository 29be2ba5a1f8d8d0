#include "app/core/versioning/hashing.h"
#include "app/core/versioning/preview.h"
#include "versioning_test_support.h"

#include <zip.h>

using namespace tessarin::versioning;
using namespace tessarin::versioning::testing;

namespace {

// A ZIP archive of the given entries, in memory.
QByteArray makeZip(std::vector<std::pair<QString, QByteArray>> const& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    std::vector<QByteArray> kept;
    kept.reserve(entries.size());
    for (auto const& [name, bytes] : entries) {
        kept.push_back(bytes);
        zip_source_t* source
            = zip_source_buffer(archive, kept.back().constData(), static_cast<zip_uint64_t>(kept.back().size()), 0);
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    QByteArray out;
    zip_source_open(target);
    zip_source_seek(target, 0, SEEK_END);
    zip_int64_t const size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    out.resize(size);
    zip_source_read(target, out.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return out;
}

} // namespace

TEST(Preview, PlainText)
{
    EXPECT_EQ(extractPreview("\xEF\xBB\xBFhello", QStringLiteral("a.txt")).text, QStringLiteral("hello"));
    EXPECT_EQ(extractPreview("bad \xFF byte", QStringLiteral("a.md")).text, QStringLiteral("bad \uFFFD byte"));
    EXPECT_EQ(extractPreview("a\r\nb\n\n\n\n\n\nc\n", QStringLiteral("a.csv")).text, QStringLiteral("a\nb\n\nc"));
    EXPECT_EQ(extractPreview("   \n ", QStringLiteral("a.txt")), VersionPreview::empty());

    auto exact = extractPreview(QByteArray(maxPreviewUnits, 'x'), QStringLiteral("a.txt"));
    EXPECT_EQ(exact.text.size(), maxPreviewUnits);
    EXPECT_FALSE(exact.truncated);
    auto longer = extractPreview(QByteArray(maxPreviewUnits + 1, 'x'), QStringLiteral("a.txt"));
    EXPECT_EQ(longer.kind, PreviewKind::text);
    EXPECT_EQ(longer.text.size(), maxPreviewUnits);
    EXPECT_TRUE(longer.truncated);
}

TEST(Preview, KindsByExtension)
{
    EXPECT_EQ(extractPreview("\x89PNG", QStringLiteral("p.PNG")), VersionPreview::image());
    EXPECT_EQ(extractPreview("text", QStringLiteral("clip.mov")), VersionPreview::empty());
    EXPECT_EQ(extractPreview("text", QStringLiteral("data.bin")), VersionPreview::empty());
    EXPECT_EQ(extractPreview("text", QStringLiteral("README")), VersionPreview::empty());
    EXPECT_EQ(parsePreviewKind(QStringLiteral(" image ")), PreviewKind::image);
    EXPECT_EQ(parsePreviewKind(QStringLiteral("TEXT")), PreviewKind::none);
}

TEST(Preview, RichText)
{
    QByteArray const rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs24 Hello "
                           "\\b bold\\b0  world\\par}";
    EXPECT_EQ(extractPreview(rtf, QStringLiteral("a.rtf")).text, QStringLiteral("Hello bold world"));
}

TEST(Preview, WordDocument)
{
    QByteArray const document
        = "<w:document "
          "xmlns:w=\"w\"><w:body><w:tbl><w:tr><w:tc><w:p><w:r><w:t>Cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
          "<w:p><w:r><w:t xml:space=\"preserve\">First </w:t></w:r><w:r><w:tab/><w:t>&amp;lt; second</w:t></w:r></w:p>"
          "<w:p><w:r><w:t>spans\nlines</w:t></w:r></w:p></w:body></w:document>";
    QByteArray const comments
        = "<w:comments><w:comment><w:p><w:r><w:t>A note</w:t></w:r></w:p></w:comment></w:comments>";
    auto docx = makeZip({ { QStringLiteral("[Content_Types].xml"), "<Types><Default Extension=\"xml\"/></Types>" },
        { QStringLiteral("word/document.xml"), document }, { QStringLiteral("word/comments.xml"), comments },
        { QStringLiteral("word/styles.xml"), "<w:styles><w:t>Not shown</w:t></w:styles>" } });
    auto preview = extractPreview(docx, QStringLiteral("Report.docx"));
    EXPECT_EQ(preview.kind, PreviewKind::text);
    EXPECT_EQ(preview.text, QStringLiteral("Cell First  &lt; second spans\nlines\nA note"));

    QByteArray damaged = docx;
    damaged.truncate(damaged.size() / 2);
    EXPECT_EQ(extractPreview(damaged, QStringLiteral("Report.docx")), VersionPreview::empty());
    EXPECT_EQ(extractPreview("not a zip", QStringLiteral("Report.docx")), VersionPreview::empty());
}

TEST(Preview, SpreadsheetNumbersFallBackToPlainText)
{
    QByteArray const sheet = "<worksheet><sheetData><row><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2.5</v></c></row>"
                             "<row><c r=\"A2\"><v>42</v></c></row></sheetData></worksheet>";
    auto xlsx = makeZip({ { QStringLiteral("xl/worksheets/sheet1.xml"), sheet },
        { QStringLiteral("xl/worksheets/sheet2.xml"), "<x>99</x>" } });
    EXPECT_EQ(extractPreview(xlsx, QStringLiteral("book.xlsx")).text, QStringLiteral("1 2.5 42"));
}

TEST(Preview, PresentationsTakeEveryXmlEntry)
{
    auto pptx = makeZip({ { QStringLiteral("ppt/slides/slide1.xml"), "<p:sld><a:t>Title</a:t><a:tbl/></p:sld>" },
        { QStringLiteral("ppt/slides/_rels/slide1.xml.rels"), "<Relationships>rels</Relationships>" },
        { QStringLiteral("ppt/slides/slide2.xml"), "<p:sld><a:t>Second</a:t></p:sld>" } });
    EXPECT_EQ(extractPreview(pptx, QStringLiteral("deck.pptx")).text, QStringLiteral("Title\nSecond"));
}

TEST(Preview, InflationIsBounded)
{
    // A few hundred kilobytes that inflate beyond the per-entry bound are left out; the
    // small entry beside them still gives its text.
    QByteArray const bomb(maxInflatedEntryBytes + 1, ' ');
    auto odt = makeZip({ { QStringLiteral("content.xml"), bomb } });
    EXPECT_LT(odt.size(), 1024 * 1024);
    EXPECT_EQ(extractPreview(odt, QStringLiteral("a.odt")), VersionPreview::empty());
    auto pptx = makeZip({ { QStringLiteral("a.xml"), bomb }, { QStringLiteral("b.xml"), "<a:t>kept</a:t>" } });
    EXPECT_EQ(extractPreview(pptx, QStringLiteral("a.pptx")).text, QStringLiteral("kept"));
}

TEST(Preview, PdfLiteralStrings)
{
    QByteArray const pdf = "%PDF-1.4\n1 0 obj << /Title (Annual \\(draft\\) report) /Author (Al) >> endobj\n"
                           "2 0 obj << /Filter /FlateDecode /Length 5 >> stream\nx\x9c(zz\nendstream\n"
                           "BT (Line\\none) Tj (a\\\\b\\tc) Tj ET (unclosed\n";
    EXPECT_EQ(
        extractPreview(pdf, QStringLiteral("a.pdf")).text, QStringLiteral("Annual (draft) report\nLine\none\na\\b c"));
    EXPECT_EQ(extractPreview("%PDF-1.7 binary only", QStringLiteral("a.pdf")), VersionPreview::empty());

    QByteArray many;
    for (int i = 0; i < maxPdfStrings + 10; ++i)
        many += "(item " + QByteArray::number(i) + ") ";
    auto text = pdfBestEffortText(many).value_or(QString());
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nitem 3999")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), maxPdfStrings - 1);
}

TEST(Preview, XmlEntitiesDecodeOnce)
{
    EXPECT_EQ(unescapeXml(QStringLiteral("&amp;lt; &lt;&gt;&quot;&apos; &#65; &unknown;")),
        QStringLiteral("&lt; <>\"' &#65; &unknown;"));
}

TEST(Preview, BackgroundThresholds)
{
    EXPECT_FALSE(worksInBackground(backgroundWorkBytes - 1));
    EXPECT_TRUE(worksInBackground(backgroundWorkBytes));
    QByteArray const big(backgroundWorkBytes, 'b');
    EXPECT_EQ(wait(hashVersionBytes(big)), sha256OfBytes(big));
    EXPECT_EQ(wait(hashVersionBytes("small")), sha256OfBytes("small"));
    auto preview = wait(extractVersionPreview(QStringLiteral("big.txt"), big));
    EXPECT_TRUE(preview.truncated);
}

class PreviewStoreTest : public StoreTest { };

TEST_F(PreviewStoreTest, StoreSkipsPreviewsOfVeryLargeContent)
{
    QByteArray const over(maxPreviewBytes + 1, 'x');
    EXPECT_EQ(wait(store().previewFor(QStringLiteral("a.txt"), over)), VersionPreview::empty());
    QByteArray const at(1024, 'x');
    EXPECT_EQ(wait(store().previewFor(QStringLiteral("a.txt"), at)).kind, PreviewKind::text);

    int calls = 0;
    VersionStore custom(db(), {}, [&calls](QString, QByteArray) -> QCoro::Task<VersionPreview> {
        ++calls;
        co_return VersionPreview::image();
    });
    EXPECT_EQ(wait(custom.previewFor(QStringLiteral("a.txt"), "x")), VersionPreview::image());
    EXPECT_EQ(wait(custom.previewFor(QStringLiteral("a.txt"), over)), VersionPreview::empty());
    EXPECT_EQ(calls, 1);
}
