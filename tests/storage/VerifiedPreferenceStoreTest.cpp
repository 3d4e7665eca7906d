/*
 * Exercises a preference store that signs its own writes with a secret key and can later tell
 * whether a stored row still matches its digest. The signing store wraps a plain one over the same
 * database, so a test can write through either, or edit rows with raw SQL, and then ask verify()
 * or audit() what still holds. Reading stays separate from checking: getters return an altered
 * value without complaint. The later tests cover where the key comes from: configured text first,
 * then a key file that loadKey() creates or replaces and findKey() merely looks up.
 */
#include "engine/storage/VerifiedPreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

#include "tests/storage/StorageFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PreferenceStore;
using engine::VerifiedPreferenceStore;

using storage_test::EnvKey;
using storage_test::rawSql;

class VerifiedPreferenceStoreTest : public storage_test::StorageTest {
 protected:
  // Fixed so that a second store built later in a test computes the same digests as the first and
  // can verify its rows.
  std::vector<unsigned char> key_ = std::vector<unsigned char>(32, 0x5a);
};

TEST_F(VerifiedPreferenceStoreTest, VerifiesOwnWritesAndReadsThemPlainly) {
  PreferenceStore plain(dbPath());
  VerifiedPreferenceStore store(plain, key_);
  ASSERT_TRUE(store.setInt("GEMS", 120));
  ASSERT_TRUE(store.setString("LEVELS_WITH_GEMS", "[{\"levelId\":6}]"));
  ASSERT_TRUE(store.setFloat("Volume", 0.5f));
  ASSERT_TRUE(plain.setInt("MaxLevelSolved", 9));
  for (const char* key : {"GEMS", "LEVELS_WITH_GEMS", "Volume"}) EXPECT_TRUE(store.verify(key)) << key;
  EXPECT_FALSE(store.verify("MaxLevelSolved"));  // written plainly: no digest
  EXPECT_FALSE(store.verify("absent"));
  EXPECT_EQ(plain.getInt("GEMS"), 120);
  EXPECT_EQ(store.getString("LEVELS_WITH_GEMS"), "[{\"levelId\":6}]");
  EXPECT_EQ(store.getFloat("Volume"), 0.5f);
  EXPECT_TRUE(store.hasKey("GEMS"));

  // Same rows, other key: the digest depends on the key as well as on the row, so a store holding
  // a different key rejects a value that is unchanged.
  VerifiedPreferenceStore otherKey(plain, std::vector<unsigned char>(32, 0x01));
  EXPECT_FALSE(otherKey.verify("GEMS"));
}

TEST_F(VerifiedPreferenceStoreTest, ValueChangedBehindItsBackFailsToVerify) {
  {
    PreferenceStore plain(dbPath());
    VerifiedPreferenceStore store(plain, key_);
    for (const char* key : {"GEMS", "Char", "Trail", "Char_4"}) store.setInt(key, 1);
    plain.setInt("GEMS", 9999);
    EXPECT_FALSE(store.verify("GEMS"));
    // Writing the same 9999 through the signing store makes the row verify, so what failed above
    // was the missing match with a digest and not the number itself.
    store.setInt("GEMS", 9999);
    EXPECT_TRUE(store.verify("GEMS"));
  }
  // Edited in the file with the digests left in place: value, type, or a digest copied over.
  rawSql(dbPath(),
         "UPDATE prefs SET value = 5 WHERE key = 'Char';"
         "UPDATE prefs SET type = 2, value = '1' WHERE key = 'Trail';"
         "UPDATE prefs SET digest = (SELECT digest FROM prefs WHERE key = 'Char_4') WHERE key = 'GEMS'");
  PreferenceStore plain(dbPath());
  VerifiedPreferenceStore store(plain, key_);
  EXPECT_FALSE(store.verify("Char"));
  EXPECT_FALSE(store.verify("Trail"));
  EXPECT_FALSE(store.verify("GEMS"));
  EXPECT_TRUE(store.verify("Char_4"));
  EXPECT_EQ(store.getInt("Char"), 5);  // the game itself never checks
}

TEST_F(VerifiedPreferenceStoreTest, AuditListsFailingDigestsAndUnsignedRowsApart) {
  {
    PreferenceStore plain(dbPath());
    VerifiedPreferenceStore store(plain, key_);
    for (const char* key : {"GEMS", "Char", "Trail", "Char_4", "Short", "TextDigest", "Damaged", "Fine"})
      store.setInt(key, 1);
    store.setString("Note", "hi");
    store.setFloat("Volume", 0.5f);
    plain.setInt("MaxLevelSolved", 9);
    plain.setString("LevelSolved", "1;");
    // Two rows are plainly written by now, yet the audit is clean: unsigned rows are listed but do
    // not count as failures.
    EXPECT_TRUE(store.audit().clean());
  }
  // Each way a row can stop matching its digest.
  rawSql(dbPath(),
         "UPDATE prefs SET value = 5 WHERE key = 'Char';"
         "UPDATE prefs SET type = 2, value = '1' WHERE key = 'Trail';"
         "UPDATE prefs SET digest = (SELECT digest FROM prefs WHERE key = 'Char_4') WHERE key = 'GEMS';"
         "UPDATE prefs SET digest = substr(digest, 1, 16) WHERE key = 'Short';"
         "UPDATE prefs SET digest = 'abc' WHERE key = 'TextDigest';"
         "UPDATE prefs SET value = 'x' WHERE key = 'Damaged';");
  PreferenceStore plain(dbPath());
  VerifiedPreferenceStore store(plain, key_);
  lines_.clear();
  const engine::DigestAudit audit = store.audit();
  // In key order and not in the order written, since the vector comparison below is sensitive to
  // order. GEMS and Char_4 both hold the integer 1 here, so the copied digest fails because the
  // key name is part of what is signed.
  const std::vector<std::string> failing = {"Char", "Damaged", "GEMS", "Short", "TextDigest", "Trail"};
  const std::vector<std::string> unsignedKeys = {"LevelSolved", "MaxLevelSolved"};
  EXPECT_EQ(audit.failing, failing);
  EXPECT_EQ(audit.unsignedKeys, unsignedKeys);
  // Eight integers, one string and one float signed, plus two plain rows.
  EXPECT_EQ(audit.rows, 12u);
  EXPECT_FALSE(audit.clean());
  EXPECT_EQ(lines_.size(), 0u) << "the audit reports, it does not log: " << allLines();
  for (const std::string& key : failing) EXPECT_FALSE(store.verify(key)) << key;
  for (const char* key : {"Char_4", "Fine", "Note", "Volume"}) EXPECT_TRUE(store.verify(key)) << key;
}

TEST_F(VerifiedPreferenceStoreTest, FindKeyNeverMakesOne) {
  EnvKey env(nullptr);
  EXPECT_EQ(VerifiedPreferenceStore::findKey(dir_), std::nullopt);
  EXPECT_FALSE(fs::exists(dir_ / "verify.key"));
  const std::vector<unsigned char> made = VerifiedPreferenceStore::loadKey(dir_);
  EXPECT_EQ(VerifiedPreferenceStore::findKey(dir_), made);
  EnvKey configured("some configured text");
  EXPECT_EQ(VerifiedPreferenceStore::findKey(dir_), VerifiedPreferenceStore::loadKey(dir_));
  EXPECT_NE(VerifiedPreferenceStore::findKey(dir_), made);
}

TEST_F(VerifiedPreferenceStoreTest, KeyFromEnvironmentIsStableAndBeatsTheFile) {
  // The key file has to exist before the text is configured; otherwise nothing would show which of
  // the two wins.
  std::vector<unsigned char> fileKey;
  {
    EnvKey none(nullptr);
    fileKey = VerifiedPreferenceStore::loadKey(dir_);
  }
  EnvKey env("some configured text");
  const std::vector<unsigned char> first = VerifiedPreferenceStore::loadKey(dir_);
  // The text is 20 characters long but the key is 32 bytes, so the text is turned into a key of
  // fixed size and not used as it stands.
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(VerifiedPreferenceStore::loadKey(dir_), first);
  EXPECT_NE(first, fileKey);

  EnvKey other("other text");
  EXPECT_NE(VerifiedPreferenceStore::loadKey(dir_), first);
}

TEST_F(VerifiedPreferenceStoreTest, KeyFileIsMadeOncePrivateAndReadBack) {
  EnvKey env(nullptr);
  std::vector<unsigned char> first = VerifiedPreferenceStore::loadKey(dir_ / "data");
  const fs::path file = dir_ / "data" / "verify.key";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(first.size(), 32u);

  {
    PreferenceStore plain(dbPath());
    VerifiedPreferenceStore(plain, first).setInt("GEMS", 30);
  }
  // A later start reads the same key, so earlier digests still verify.
  std::vector<unsigned char> second = VerifiedPreferenceStore::loadKey(dir_ / "data");
  EXPECT_EQ(second, first);
  PreferenceStore plain(dbPath());
  EXPECT_TRUE(VerifiedPreferenceStore(plain, second).verify("GEMS"));
  EXPECT_EQ(count(LogLevel::Warn) + count(LogLevel::Error), 0) << allLines();
}

TEST_F(VerifiedPreferenceStoreTest, DamagedKeyFileIsReplacedWithOneLine) {
  EnvKey env(nullptr);
  const fs::path file = dir_ / "verify.key";
  for (const char* damaged : {"", "not a key", "00ff"}) {
    SCOPED_TRACE(std::string("file holds \"") + damaged + "\"");
    // The temporary stream closes at the end of this statement, so the text is on file before
    // loadKey() reads it. Truncating also wipes the good key left by the round before.
    std::ofstream(file, std::ios::trunc) << damaged;
    lines_.clear();
    const std::vector<unsigned char> key = VerifiedPreferenceStore::loadKey(dir_);
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(count(LogLevel::Warn), 1) << allLines();
    EXPECT_EQ(VerifiedPreferenceStore::loadKey(dir_), key);  // the replacement is kept
    // The file was first created by the test's own stream with default permissions, so the
    // replacement has to narrow them itself.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  }
}

}  // namespace
