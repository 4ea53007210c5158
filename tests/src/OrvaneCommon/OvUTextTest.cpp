#include "OrvaneCommon/OvUClipboard.h"
#include "OrvaneCommon/OvUText.h"
#include "OrvaneCommon/TextFormat.h"
#include "Support/HomeOfTest.h"

namespace {

TEST(OvUText, LanguagesHaveTheirLocales) {
  const char* const rows[][2] = {{"de", "de-de"}, {"zh-Hans", "zh-cn"}, {"zh-Hant", "zh-hk"}, {"zh-TW", "zh-hk"},
                                 {"pt", "en-us"}, {"DE", "en-us"},      {"de_DE", "en-us"},   {"", "en-us"}};
  for (const auto& [language, locale] : rows) {
    EXPECT_EQ(OvU_MapMacPrefferedLanguageToWindowsLocale(language), locale) << language;
  }
  const HomeOfTest home;
  setenv("LANG", "ko_KR.UTF-8", 1);
  EXPECT_EQ(OvU_GetPreferedWindowsLocale(), "ko-kr");
}

TEST(OvUText, AMailAddressLeadsToAServiceRecord) {
  const char* const rows[][2] = {{"ann@example.test", "_orvane._tcp.example.test"},
                                 {"\"a@b\"@c.test", "_orvane._tcp.c.test"},
                                 {"@c.test", "_orvane._tcp.c.test"},
                                 {"ann@", ""},
                                 {"ann@example.test@", ""},
                                 {"ann", ""},
                                 {"", ""}};
  for (const auto& [email, query] : rows) EXPECT_EQ(OvU_GetServiceSearchQueryStringForEmail(email), query) << email;
}

TEST(OvUText, EscapesAndConversions) {
  EXPECT_EQ(OvU_AddEscapeCharactersForXML("<a b=\"'ü'\">&lt;"), "&lt;a b=&quot;'ü'&quot;&gt;&amp;lt;");
  EXPECT_EQ(OvU_ConvertWindowsToUnixPath("C:\\a/b\\"), "C:/a/b/");
  EXPECT_EQ(OvU_ConvertUnixToWindowsPath("/a\\b/"), "\\a\\b\\");
  EXPECT_TRUE(MCDoesStringContain("Orvane", "van"));
  for (const char* part : {"Van", ""}) EXPECT_FALSE(MCDoesStringContain("Orvane", part));
}

TEST(OvUText, AnAddressIsReducedToSchemeHostPortAndPath) {
  constexpr const char* kNone = "none";
  const char* const rows[][2] = {
      {"https://example.test/", "https://example.test"},
      {"https://example.test", "https://example.test"},
      {"HTTPS://Example.test:0443/a/b/?q=1#f", "HTTPS://Example.test:443/a/b/"},
      {"http://ann:secret@example.test:81/%20/../x", "http://example.test:81/%20/../x"},
      {"orvane://host?q=a:b", "orvane://host"},
      {"http://[fe80::1]:8080/x", "http://[fe80::1]:8080/x"},
      {"example.test/path", kNone},
      {"//example.test", kNone},
      {"http:/example.test", kNone},
      {"http:///example.test", kNone},
      {"http://", kNone},
      {"http://:80/", kNone},
      {"http://a b/", kNone},
      {"http://a:65536/", kNone},
      {"mailto:ann@example.test", kNone},
      {"file:///etc", kNone},
      {"1://h", kNone},
      {" http://h", kNone},
      {"", kNone},
  };
  for (const auto& [text, url] : rows) EXPECT_EQ(OvU_MakeURLFromString(text).value_or(kNone), url) << text;
  EXPECT_EQ(OvU_MakeURLFromString(std::string("http://a\0b", 10)), std::nullopt);
}

TEST(OvUClipboard, FileNamesAreTheLocalFilesOfTheUriList) {
  struct ClipboardOfTest : orvane::Clipboard {
    std::optional<std::string> bytes(const std::string& mimeType) const override {
      return mimeType == "text/uri-list" ? uris : std::nullopt;
    }
    std::optional<std::string> uris;
  } clipboard;
  using Names = std::vector<std::string>;
  EXPECT_EQ(OvU_GetPasteboardFileNames(clipboard), Names());
  clipboard.uris =
      "# file:///comment\r\nfile:///home/a%20b/%C3%BC%23\r\n\r\nfile://localhost/x\nfile://elsewhere.test/y\r\n"
      "http://h/z\r\nfile:///nul%00\r\nfile:///line%0Afeed\r\n/plain\r\nfile:///last";
  EXPECT_EQ(OvU_GetPasteboardFileNames(clipboard), (Names{"/home/a b/ü#", "/x", "/last"}));
}

}  // namespace

TEST(TextFormatTest, FillsPlaceholdersFromLeftToRightAndTakesArgumentsForText) {
  EXPECT_EQ(orvane::formatText("%@\\%@", {"domain", "ann"}), "domain\\ann");
  EXPECT_EQ(orvane::formatText("100%% of %@ and %@.", {"%@"}), "100% of %@ and .");
  EXPECT_EQ(orvane::formatText("%", {"left out"}), "%");
}
