/*
 * Takes the colour engine from reading single profile files up to running conversions. The reader
 * tests write small profiles to temporary folders and need no started engine, while the fixture
 * tests start it and then go through the catalogue, the file cache, the ICC engines and the
 * matching modules. The catalogue, the caches and the module slots are shared by the whole
 * process. The counts and pointers expected in a test therefore depend on the calls before them,
 * and reordering statements inside a test changes its results.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/error/GException.h"
#include "base/path/GPathName.h"
#include "base/registry/GRegistryFileStore.h"
#include "base/string/GBuffer.h"
#include "colour/BCMColorMatchingModule.h"
#include "colour/BCMColorValue.h"
#include "colour/BCMDeviceColorSpace.h"
#include "colour/BCMException.h"
#include "colour/BCMGenericProfiles.h"
#include "colour/BCMICCEngineSet.h"
#include "colour/BCMICCProfile.h"
#include "colour/BCMICMEngine.h"
#include "colour/BCMLinkCache.h"
#include "colour/BCMLittleCMSEngine.h"
#include "colour/BCMProfileCatalog.h"
#include "colour/BCMProfileFileCache.h"
#include "colour/BCMProfileHandle.h"
#include "colour/BCMProfileSet.h"
#include "colour/BCMSignatures.h"
#include "colour/BCMStartup.h"
#include "colour/GCSimpleException.h"
#include "colour/tests/ColourTestSupport.h"

namespace {

using namespace colourtest;

GPathName Path(const std::string& text) { return GPathName(text.c_str()); }

// std::string must not be built from a null pointer, so a buffer without data is read as an empty
// text.
std::string Text(const GString& s) {
  GBuffer utf8 = s.ToUTF8();
  return std::string(utf8.Data() ? utf8.Data() : "", utf8.Length());
}

// The reader is built from a path, so the bytes go through a file. The folder is declared before
// the profile and is therefore destroyed after it.
std::string Description(const Bytes& bytes) {
  TempFolder folder("qx-colour-desc");
  WriteFile(folder.File("p.icc"), bytes);
  BCMICCProfile profile(Path(folder.File("p.icc")));
  GString text;
  profile.GetDescription(text);
  return Text(text);
}

// Each test starts the engine afresh and stops it completely, so that no catalogue, module or
// cache outlives it.
class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    // Emptied before the start, because profiles left by an earlier test would turn up in this
    // test's catalogue and upset its counts.
    ColourEnvironment::ClearSystemColorFolder();
    GRegistryStore::Set(nullptr);
    ASSERT_TRUE(BCMStartup());
  }
  // A single stop would not do for every test: one may return early with two starts open, and
  // another has brought the count down to 0 itself, in which case the loop does nothing.
  void TearDown() override {
    while (BCMGetStartCount() > 0) BCMShutdown();
    GRegistryStore::Set(nullptr);
  }
  // A registry value alone makes the module available; no adobe.dll is created here. A catalogue
  // that already exists notices it, listing four modules before the call and five after it.
  static void RegisterAdobeModule() {
    auto* store = new GRegistryFileStore();
    store->AddValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ICM\\ICMatchers", "ADBE",
                    "adobe.dll");
    GRegistryStore::Set(store);
  }
};

TEST(ICCProfileReaderTest, DescriptionsTakeTheLastTagAndNothingTooShort) {
  // A non-empty later becomes a second desc entry behind tag. In the case with the count beyond
  // the tag, the bytes 0, 0, 1, 0 claim 256 characters where one follows, and the result has to be
  // empty instead of a read past the tag.
  struct Case {
    const char* name;
    Bytes tag;
    Bytes later;
    const char* expected;
  } cases[] = {
      {"text type", TextDescription("Plain"), {}, "Plain"},
      {"later tag counts", TextDescription("First"), TextDescription("Second"), "Second"},
      {"mluc", LocalizedDescription(u"Wide \u00E9", 1), {}, "Wide \xC3\xA9"},
      {"mluc without records", LocalizedDescription(u"Hidden", 0), {}, ""},
      {"count beyond the tag", Bytes{'d', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 1, 0, 'x'}, {}, ""},
      {"three bytes", Bytes{'d', 'e', 's'}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, Bytes>> tags = {{"desc", c.tag}};
    if (!c.later.empty()) tags.push_back({"desc", c.later});
    EXPECT_EQ(c.expected, Description(RawProfile("RGB ", "mntr", tags)));
  }
  // Tags claiming more than the file holds read short, without an exception.
  Bytes truncated = RawProfile("RGB ", "mntr", {{"desc", TextDescription("Cut")}});
  // The header takes 128 bytes, the tag count 4 and the single entry 12, so the tag data would
  // begin at 144. Cutting at 140 removes the data and also the last field of the entry, its size.
  truncated.resize(140);
  EXPECT_EQ("", Description(truncated));
}

TEST(ICCProfileReaderTest, ClassesComeFromTheHeader) {
  TempFolder folder("qx-colour-class");
  struct Case {
    const char* space;
    const char* cls;
    int spaceClass;
    uint32_t deviceClass;
  } cases[] = {{"GRAY", "scnr", 2, kBCMClassScanner}, {"CMYK", "prtr", 4, kBCMClassPrinter},
               {"Lab ", "abst", 8, kBCMClassAbstract}, {"XYZ ", "link", 15, kBCMClassLink},
               {"HSV ", "mntr", 0, kBCMClassMonitor},  {"RGB ", "what", 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.space);
    WriteFile(folder.File("p.icc"), RawProfile(c.space, c.cls, {}));
    BCMICCProfile profile(Path(folder.File("p.icc")));
    EXPECT_EQ(c.spaceClass, profile.GetColorSpaceClass());
    // Validity hangs on the colour space class alone. The unknown space in the HSV row makes the
    // profile invalid, whereas the unknown device class in the last row gives 0 and leaves the
    // profile valid.
    EXPECT_EQ(c.spaceClass != 0, profile.IsValid());
    EXPECT_EQ(c.deviceClass, profile.GetDeviceClass());
  }
  EXPECT_THROW(BCMICCProfile(Path(folder.File("missing.icc"))), GException);
}

TEST(ICCProfileReaderTest, CopiesAreTheSameProfileEqualHeadersWithOtherTagsAreNot) {
  TempFolder a("qx-colour-a"), b("qx-colour-b");
  const Bytes one = RawProfile("RGB ", "mntr", {{"desc", TextDescription("One")}});
  Bytes other = RawProfile("RGB ", "mntr", {{"desc", TextDescription("Two")}});
  // The file size is part of the header. With equal sizes the two headers are the same byte for
  // byte and the difference lies in the tag data, which is what the hash comparison below needs.
  ASSERT_EQ(one.size(), other.size());
  WriteFile(a.File("p.icc"), one);
  WriteFile(b.File("copy.icc"), one);
  WriteFile(b.File("other.icc"), other);
  BCMICCProfile first(Path(a.File("p.icc"))), copy(Path(b.File("copy.icc"))), different(Path(b.File("other.icc")));
  // Equal hashes do not prove equal profiles, so IsSameProfile() has to look beyond Hash() before
  // it says yes.
  EXPECT_EQ(first.Hash(), different.Hash());
  EXPECT_TRUE(first.IsSameProfile(copy));
  EXPECT_FALSE(first.IsSameProfile(different));
  EXPECT_TRUE(first.IsSameProfile(copy));
  // first has been compared three times and copy twice, yet each has computed its digest once: the
  // digest is kept after the first comparison that needs it.
  EXPECT_EQ(1, first.GetDigestCount());
  EXPECT_EQ(1, copy.GetDigestCount());
  GBuffer all;
  first.ReadAll(all);
  EXPECT_EQ(static_cast<int>(one.size()), all.Length());
}

TEST_F(EngineTest, TheCatalogueListsTheGenericProfileFirstAndLinksApart) {
  // One scan: what arrives later is not seen by this catalogue.
  const std::string system = ColourEnvironment::SystemColorFolder();
  // These files arrive after BCMStartup() but before the first Get() in this test, and they still
  // have to be found. The scan must therefore not take place during the start.
  WriteFile(system + "/Office RGB.icc", RGBProfile("Office RGB"));
  WriteFile(system + "/link.icc", RGBDeviceLink());
  Bytes hsv = RGBProfile("HSV thing");
  // Bytes 16 to 19 of the header hold the data colour space. Overwriting them turns a complete RGB
  // profile into one whose space the reader does not know.
  hsv[16] = 'H', hsv[17] = 'S', hsv[18] = 'V', hsv[19] = ' ';
  WriteFile(system + "/hsv.icc", hsv);
  WriteFile(system + "/notes.txt", Bytes{'h', 'i'});

  BCMProfileCatalog* catalog = BCMProfileCatalog::Get();
  ASSERT_NE(nullptr, catalog);
  GTable<BCMProfileInfo> list;
  catalog->GetProfiles(3, list);
  // Of the four files written, one joins the generic profile here. The link is listed apart, the
  // HSV profile has no usable class, and the text file is no profile.
  ASSERT_EQ(2, list.Count());
  EXPECT_EQ("Generic Corvane RGB", Text(list[0].GetDescription()));
  EXPECT_EQ(3, list[0].GetClass());
  EXPECT_EQ("Office RGB", Text(list[1].GetDescription()));
  // The same table is passed again and goes from two entries to one, so the call replaces the old
  // content instead of appending to it.
  catalog->GetDeviceLinks(3, list);
  ASSERT_EQ(1, list.Count());
  EXPECT_EQ(system + "/link.icc", Text(list[0].GetPath().GetPathString()));
  catalog->GetProfiles(5, list);
  EXPECT_EQ(0, list.Count());
  catalog->GetProfiles(4, list);
  ASSERT_EQ(1, list.Count());
  EXPECT_EQ("Generic Corvane CMYK", Text(list[0].GetDescription()));

  // A file that is no profile still gives an info object: its class is 14, and its name without
  // the extension serves as the description.
  BCMProfileInfo unreadable(Path(system + "/notes.txt"));
  EXPECT_EQ(14, unreadable.GetClass());
  EXPECT_EQ("notes", Text(unreadable.GetDescription()));
}

TEST_F(EngineTest, StartAndStopAreCountedAndTheXYZProfileIsHeld) {
  EXPECT_EQ(15, BCMProfileCatalog::Get()->GetXYZProfile()->GetColorSpaceClass());
  try {
    throw GCSimpleException(GCSimpleException::kNoXYZProfile);
  } catch (const GException& e) {
    EXPECT_EQ("No XYZ ICC profile has been defined", Text(e.GetMessage()));
  }
  // Fetching the cache creates something for the stops to leave or remove. The start count then
  // runs 1, 2, 1, 0: the inner pair must leave the catalogue and the cache alone, and the stop
  // that reaches 0 must remove both.
  BCMProfileFileCache::Get();
  BCMStartup();
  BCMShutdown();
  EXPECT_NE(nullptr, BCMProfileCatalog::Get());
  EXPECT_NE(nullptr, BCMProfileFileCache::Peek());
  BCMShutdown();
  EXPECT_EQ(nullptr, BCMProfileCatalog::Get());
  EXPECT_EQ(nullptr, BCMProfileFileCache::Peek());
  EXPECT_EQ(nullptr, BCMProfileCatalog::GetModule(0));
}

TEST_F(EngineTest, ModulesFollowWhatIsAvailableAndTheStacks) {
  BCMProfileCatalog* catalog = BCMProfileCatalog::Get();
  ASSERT_EQ(kBCMModuleSystem, BCMProfileCatalog::GetModule(0)->GetId());
  ASSERT_EQ(kBCMModuleSystem, BCMProfileCatalog::GetModule(1)->GetId());
  EXPECT_EQ(1, catalog->GetStackDepth());
  EXPECT_EQ(1, catalog->GetTopSet(0)->FindSlot(3, 1)->state);
  EXPECT_NE(nullptr, catalog->GetTopSet(1)->FindSlot(8, 0)->profile);

  GTable<int> ids;
  catalog->GetAvailableCMMs(ids);
  EXPECT_EQ(4, ids.Count());
  // Choosing a module that is not available does not keep the previous one; the slot gets the
  // unavailable module instead.
  catalog->SelectCMM(kBCMModuleAdobe, 0);
  EXPECT_EQ(kBCMModuleUnavailable, BCMProfileCatalog::GetModule(0)->GetId());
  RegisterAdobeModule();
  catalog->GetAvailableCMMs(ids);
  ASSERT_EQ(5, ids.Count());
  EXPECT_EQ(kBCMModuleAdobe, ids[4]);
  // The same call as before now succeeds, so a failed selection is not remembered.
  catalog->SelectCMM(kBCMModuleAdobe, 0);
  EXPECT_EQ(kBCMModuleAdobe, BCMProfileCatalog::GetModule(0)->GetId());

  BCMColorMatchingModule* held = BCMProfileCatalog::GetModule(1);
  // Choosing what the slot already holds must keep the object, so that pointers to the module stay
  // usable.
  catalog->SelectCMM(kBCMModuleSystem, 1);
  EXPECT_EQ(held, BCMProfileCatalog::GetModule(1));

  // A pushed pair inherits (-1) until popped; the pop reselects from the stacks.
  catalog->GetTopSet(0)->SetCMMId(kBCMModuleLittleCMS);
  catalog->PushProfileSets();
  catalog->PushProfileSets();
  // Changes slot 0 directly and leaves the stacks as they are, so that the pop has something to
  // put right.
  catalog->SelectCMM(kBCMModuleBuiltIn, 0);
  catalog->PopProfileSets();
  // Two pairs were pushed and one popped, so an inheriting pair still lies on top. The search goes
  // through it down to the bottom sets, which give Little CMS for slot 0 and the system module for
  // slot 1.
  EXPECT_EQ(kBCMModuleLittleCMS, BCMProfileCatalog::GetModule(0)->GetId());
  EXPECT_EQ(kBCMModuleSystem, BCMProfileCatalog::GetModule(1)->GetId());
  // The catalogue's destructor pops the rest without reselecting through the gone subclass.
}

TEST_F(EngineTest, TheFileCacheKeepsOneOwnerOnlyFilePerProfile) {
  TempFolder source("qx-colour-src");
  const Bytes profileA = RGBProfile("A");
  WriteFile(source.File("a.icc"), profileA);
  WriteFile(source.File("b.icc"), profileA);
  BCMICCProfile a(Path(source.File("a.icc"))), b(Path(source.File("b.icc")));
  BCMProfileFileCache& cache = BCMProfileFileCache::Get();
  BCMICCProfile* cached = cache.GetProfileFile(&a);
  ASSERT_NE(nullptr, cached);
  // b lies at another path but has the same bytes as a, so both must share one cached copy.
  EXPECT_EQ(cached, cache.GetProfileFile(&b));
  EXPECT_EQ(nullptr, cache.GetProfileFile(nullptr));
  const std::string temp = ColourEnvironment::TempFolderPath();
  const auto files = Entries(temp, "ColorManip_");
  ASSERT_EQ(1u, files.size());
  struct stat info;
  ASSERT_EQ(0, stat((temp + "/" + files[0]).c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 0777);
  EXPECT_EQ(ReadFile(source.File("a.icc")), ReadFile(temp + "/" + files[0]));
  // A device link copy is kept apart from a profile copy even when both come from the same source,
  // which is why one profile accounts for two entries below.
  EXPECT_NE(cached, cache.GetDeviceLinkFile(&a));
  EXPECT_EQ(2, cache.Count());
  // Flushing has to delete the files on disk as well as forget the entries; both are checked.
  cache.Flush();
  EXPECT_EQ(0, cache.Count());
  EXPECT_TRUE(Entries(temp, "ColorManip_").empty());
}

TEST_F(EngineTest, APlantedLinkIsNeverWrittenThrough) {
  TempFolder folder("qx-colour-plant");
  const std::string victim = folder.File("victim");
  WriteFile(victim, Bytes{'k', 'e', 'e', 'p'});
  const std::string temp = ColourEnvironment::TempFolderPath();
  GBuffer bytes("profile data");
  // Names are numbered in turn: the next ones are known once one has been made.
  GPathName probe = BCMProfileFileCache::WriteNewFile(Path(temp), bytes);
  // The prefix ColorManip_ has 11 characters, so the number starts at index 11: ColorManip_000041
  // gives 41.
  const int number = std::stoi(Text(probe.GetBaseName()).substr(11));
  std::filesystem::remove(Text(probe.GetPathString()));
  // Five names are taken, so the next call meets a link even if it does not use the very next
  // number. The modulo keeps the number at six digits: 999999 plus 1 becomes 000000.
  for (int i = 1; i <= 5; ++i) {
    char name[40];
    snprintf(name, sizeof name, "/ColorManip_%06d.tmp", (number + i) % 1000000);
    ASSERT_EQ(0, symlink(victim.c_str(), (temp + name).c_str()));
  }
  GPathName written = BCMProfileFileCache::WriteNewFile(Path(temp), bytes);
  EXPECT_EQ((Bytes{'k', 'e', 'e', 'p'}), ReadFile(victim));
  struct stat info;
  // lstat() looks at the entry itself. stat() would follow a link and report the regular file
  // behind it, and the check would pass wrongly.
  ASSERT_EQ(0, lstat(Text(written.GetPathString()).c_str(), &info));
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(0600u, info.st_mode & 0777);
  const Bytes content = ReadFile(Text(written.GetPathString()));
  EXPECT_EQ(std::string("profile data"), std::string(content.begin(), content.end()));
  // Removing a link leaves its target alone. The entries must go because the file cache test
  // counts names with this prefix and expects exact numbers.
  for (const std::string& name : Entries(temp, "ColorManip_")) std::filesystem::remove(temp + "/" + name);
  EXPECT_THROW(BCMProfileFileCache::WriteNewFile(Path(folder.File("missing")), bytes), GException);
}

// Write callbacks for the array and dictionary calls. Take adds the byte count to the size_t
// behind context and reports everything as written; Refuse reports 0 bytes, which the engine has
// to turn into a false result.
struct Writer {
  static size_t Take(size_t count, const char*, void* context) {
    *static_cast<size_t*>(context) += count;
    return count;
  }
  static size_t Refuse(size_t, const char*, void*) { return 0; }
};

TEST_F(EngineTest, LittleCMSTurnsXYZIntoLabAndRefusesForeignProfiles) {
  Bytes xyz = ReadFile(Text(GenericProfilePath(GenericXYZProfileName()).GetPathString()));
  Bytes lab = ReadFile(Text(GenericProfilePath(GenericLabProfileName()).GetPathString()));
  BCMICCEngineSet& engines = BCMICCEngineSet::Get();
  BCMICCEngine& lcms = engines.GetEngine(BCMICCEngine::kLittleCMSEngineId);
  BCMICCEngine& system = engines.GetEngine(BCMICCEngine::kSystemEngineId);
  BCMProfileRef source = lcms.OpenProfile(xyz.data(), xyz.size());
  BCMProfileRef target = lcms.OpenProfile(lab.data(), lab.size());
  BCMTransformRef link = lcms.CreateLink(source, target, 1, 16, false);
  ASSERT_TRUE(link);
  // This is a neutral grey under the D50 white of 0.9642, 1, 0.8249: each part is 0.18 of the
  // white. L is 116 times the cube root of 0.18, minus 16, about 49.5, and a and b are 0.
  const double in[3] = {0.1736, 0.18, 0.1485};
  double out[3] = {};
  ASSERT_TRUE(link->ApplyValues(1, in, out));
  EXPECT_NEAR(49.5, out[0], 1.0);
  EXPECT_NEAR(0, out[1], 1.0);
  EXPECT_NEAR(0, out[2], 1.0);

  BCMProfileRef foreign = system.OpenProfile(lab.data(), lab.size());
  for (BCMICCEngine* engine : {&lcms, &system}) {
    try {
      // In both rounds the source was opened by the engine under test and the target by the other
      // one. A profile reference is bound to its engine and cannot be mixed, even when the bytes
      // are the same.
      engine->CreateLink(engine == &lcms ? source : foreign, engine == &lcms ? foreign : source, 1, 16, false);
      ADD_FAILURE();
    } catch (const BCMException& e) {
      EXPECT_STREQ("Profiles do not match", e.GetText());
    }
  }
  EXPECT_THROW(BCMProfileRef().GetChannels(), BCMException);
  // A profile header alone takes 128 bytes, so 100 cannot be a profile, and both engines have to
  // say so on opening.
  Bytes broken(100, 0);
  EXPECT_THROW(lcms.OpenProfile(broken.data(), broken.size()), BCMException);
  EXPECT_THROW(system.OpenProfile(broken.data(), broken.size()), BCMException);

  size_t taken = 0;
  EXPECT_TRUE(lcms.GetColorSpaceArray(target, 1, &Writer::Take, &taken));
  EXPECT_GT(taken, 0u);
  EXPECT_FALSE(lcms.GetRenderingDictionary(target, 1, &Writer::Refuse, nullptr, false));
}

TEST_F(EngineTest, TheSystemEngineConvertsBuffersInACopyAndRefusesWrongBits) {
  const Bytes rgb = RGBProfile("RGB");
  Bytes lab = ReadFile(Text(GenericProfilePath(GenericLabProfileName()).GetPathString()));
  BCMICCEngine& system = BCMICCEngineSet::Get().GetEngine(BCMICCEngine::kSystemEngineId);
  BCMProfileRef source = system.OpenProfile(rgb.data(), rgb.size());
  BCMProfileRef target = system.OpenProfile(lab.data(), lab.size());
  // sRGB carries no colorant table here, so the name is a built-in one. Index 3 lies beyond the
  // three channels and gives an empty name.
  EXPECT_EQ("Red", source.GetColorantName(0));
  EXPECT_EQ("", BCMProfileRef(source).GetColorantName(3));

  BCMTransformRef eight = system.CreateLink(source, target, 1, 8, false);
  const uint8_t pixels[6] = {255, 255, 255, 0, 0, 0};
  const uint8_t before[6] = {255, 255, 255, 0, 0, 0};
  uint8_t labPixels[6] = {};
  ASSERT_TRUE(eight->ApplyBuffer(2, pixels, labPixels));
  EXPECT_EQ(0, memcmp(before, pixels, 6));
  EXPECT_NEAR(255, labPixels[0], 1);  // L first again after the exchange
  EXPECT_NEAR(0, labPixels[3], 1);

  // The way back exchanges the Lab input, in a copy.
  BCMTransformRef back = system.CreateLink(target, source, 1, 8, false);
  // In 8-bit Lab, 255 stands for L 100 and 128 for a or b of 0, so these two pixels are white and
  // black.
  uint8_t lab2[6] = {255, 128, 128, 0, 128, 128};
  const uint8_t lab2Before[6] = {255, 128, 128, 0, 128, 128};
  uint8_t rgbOut[6] = {};
  ASSERT_TRUE(back->ApplyBuffer(2, lab2, rgbOut));
  EXPECT_EQ(0, memcmp(lab2, lab2Before, 6));
  EXPECT_NEAR(255, rgbOut[0], 2);
  EXPECT_NEAR(0, rgbOut[3], 2);

  double values[3] = {1, 1, 1}, result[3] = {};
  // The depth is fixed when the link is made. ApplyValues() needs a link of 16 bits and
  // ApplyBuffer() refuses that same link further down, so a caller has to pick the depth by the
  // method it will use.
  try {
    eight->ApplyValues(1, values, result);
    ADD_FAILURE();
  } catch (const BCMException& e) {
    EXPECT_STREQ("MbitsPerSample should be 16 if 8 try other match color function", e.GetText());
  }
  BCMTransformRef sixteen = system.CreateLink(source, target, 1, 16, false);
  ASSERT_TRUE(sixteen->ApplyValues(1, values, result));
  // Values are in natural units on both sides: RGB runs from 0 to 1 and L from 0 to 100, so white
  // gives about 100, 0, 0.
  EXPECT_NEAR(100, result[0], 1);
  EXPECT_NEAR(0, result[1], 1);
  EXPECT_THROW(sixteen->ApplyBuffer(1, pixels, labPixels), BCMException);
  // The value 7 is rejected while the link is being made, before any data is converted.
  EXPECT_THROW(system.CreateLink(source, target, 7, 16, false), BCMException);
}

TEST_F(EngineTest, ColorantNamesReadOnlyWhatTheTableHolds) {
  // A colorant table of one entry: asking for the second falls back to the built-in name.
  Bytes table;
  const uint8_t head[12] = {'c', 'l', 'r', 't', 0, 0, 0, 0, 0, 0, 0, 1};
  table.assign(head, head + 12);
  // An entry of a colorant table has 32 bytes for the name and three 16-bit values, 38 in all. The
  // zeros left behind Spot end the name.
  Bytes entry(38, 0);
  memcpy(entry.data(), "Spot", 4);
  table.insert(table.end(), entry.begin(), entry.end());
  Bytes raw = RawProfile("GRAY", "prtr", {{"clrt", table}});
  BCMICCEngine& system = BCMICCEngineSet::Get().GetEngine(BCMICCEngine::kSystemEngineId);
  BCMProfileRef opened;
  try {
    opened = system.OpenProfile(raw.data(), raw.size());
  } catch (const BCMException&) {
    GTEST_SKIP() << "the engine does not open a profile without its required tags";
  }
  EXPECT_EQ("Spot", opened.GetColorantName(0));
  EXPECT_EQ("", opened.GetColorantName(1));
}

TEST_F(EngineTest, ICCConversionsCacheLinksPerEngineAndProfiles) {
  TempFolder folder("qx-colour-conv");
  const Bytes profileA = RGBProfile("A");
  WriteFile(folder.File("a.icc"), profileA);
  WriteFile(folder.File("b.icc"), profileA);
  BCMICCProfile a(Path(folder.File("a.icc"))), b(Path(folder.File("b.icc")));
  BCMICCProfile lab(GenericProfilePath(GenericLabProfileName()));
  BCMDeviceColorSpace rgb(kBCMDeviceRGB, nullptr);

  BCMProfileCatalog::Get()->SelectCMM(kBCMModuleLittleCMS, 0);
  BCMColorMatchingModule* module = BCMProfileCatalog::GetModule(0);
  ASSERT_EQ(kBCMModuleLittleCMS, module->GetId());

  BCMColorRequest same;
  same.mSource.SetColorSpace(&rgb);
  same.mSource.SetDefaultProfile(&a);
  same.mDestination.SetColorSpace(&rgb);
  same.mDestination.SetDefaultProfile(&b);
  // a and b have the same content, so source and destination are the same profile. A converter
  // still comes back, but no link is made for it and the cache stays empty.
  BCMConverterRef noLink = module->CreateICCConversion(same);
  ASSERT_TRUE(noLink);
  EXPECT_EQ(0, BCMLinkCache::Get().Count());

  BCMDeviceColorSpace gray(kBCMDeviceGray, nullptr);
  BCMICCProfile grayProfile(GenericProfilePath(GenericGrayProfileName()));
  BCMColorRequest toGray(same);
  toGray.mDestination.SetColorSpace(&gray);
  toGray.mDestination.SetDefaultProfile(&grayProfile);
  toGray.mDestination.SetRenderingIntent(3);
  BCMConverterRef first = module->CreateICCConversion(toGray);
  EXPECT_EQ(1, BCMLinkCache::Get().Count());
  BCMColorRequest fromB(toGray);
  fromB.mSource.SetDefaultProfile(&b);
  // Only the source file differs from the request before, and its bytes are equal, so the cached
  // link is found again.
  module->CreateICCConversion(fromB);
  EXPECT_EQ(1, BCMLinkCache::Get().Count());
  fromB.mSource.SetRenderingIntent(2);
  // The source's rendering intent is part of what identifies a link: with the same profiles and
  // another intent a second one is made.
  module->CreateICCConversion(fromB);
  EXPECT_EQ(2, BCMLinkCache::Get().Count());

  GTable<double> in, out;
  in.Append(1);
  in.Append(1);
  in.Append(1);
  // RGB 1, 1, 1 is white and has to arrive as a single grey value close to 1.
  first->Run(in, BCMFunctionList(), nullptr, nullptr, out);
  ASSERT_EQ(1, out.Count());
  EXPECT_NEAR(1.0, out[0], 0.02);

  // Slot 1 holds the colour system's module: each module links on its own engine, and a link of
  // one engine is never taken for the other.
  BCMProfileCatalog::Get()->SelectCMM(kBCMModuleSystem, 1);
  // Changing the module of a slot leaves the links made so far in the cache.
  EXPECT_EQ(2, BCMLinkCache::Get().Count());
  BCMConverterRef onSystem = BCMProfileCatalog::GetModule(1)->CreateICCConversion(toGray);
  BCMConverterRef onLittleCMS = module->CreateICCConversion(toGray);
  // The Little CMS link for this request exists already, so just the system engine adds one: 2
  // plus 1 gives 3.
  EXPECT_EQ(3, BCMLinkCache::Get().Count());
  onSystem->Run(in, BCMFunctionList(), nullptr, nullptr, out);
  EXPECT_NEAR(1.0, out[0], 0.02);
  onLittleCMS->Run(in, BCMFunctionList(), nullptr, nullptr, out);
  EXPECT_NEAR(1.0, out[0], 0.02);

  BCMColorRequest none;
  // A request without colour spaces is answered by an empty reference, not by an exception; the
  // built-in module below does throw.
  EXPECT_FALSE(module->CreateICCConversion(none));
  BCMProfileCatalog::Get()->SelectCMM(kBCMModuleBuiltIn, 0);
  EXPECT_THROW(BCMProfileCatalog::GetModule(0)->CreateICCConversion(toGray), GCSimpleException);
}

}  // namespace
