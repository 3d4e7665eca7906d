/*
 * Audits the digests of the preferences in a data folder and prints the result. The database is
 * opened read-only as a plain store, the digest key is found, and a verifying store laid over the
 * plain one does the audit. A damaged database does not stop the run, so whatever can still be
 * read is audited, but the exit code remembers the damage.
 */
#include "app/PrefsVerify.h"

#include <cstdio>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Keys come from the file, which anyone can edit: control bytes are shown, not printed.
std::string printable(const std::string& key) {
  // The backslash is escaped as well, so a key holding a newline prints as \x0a while one holding
  // those four characters prints as \x5cx0a. Bytes from 0x80 up pass through unchanged, which
  // keeps UTF-8 keys readable; the unsigned loop variable is what stops them from comparing as
  // below 0x20.
  std::string out;
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace

int runPrefsVerify(const CommonOptions& common, std::ostream& out, std::ostream& err) {
  // A fresh temporary folder would hold nothing to check.
  if (common.dataDir.empty()) {
    err << "vantorix: prefs verify: --data-dir is required (the data folder whose prefs.db to check)\n";
    return 2;
  }
  // The store's own lines would repeat what this tool says once below.
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  const fs::path file = common.dataDir / "prefs.db";
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    err << "vantorix: prefs verify: no preference database at " << file.string() << '\n';
    return 1;
  }
  engine::StoreOptions options;
  options.readOnly = true;
  engine::PreferenceStore plain(file, options);
  const engine::StoreOutcome& outcome = plain.openOutcome();
  // Kept for the exit code: the audit may find nothing wrong in the rows it could read although
  // others were lost.
  const bool whole = outcome.health == engine::StoreHealth::Ok;
  if (!whole) err << "vantorix: prefs verify: " << outcome.reason << '\n';
  // Without the key no digest can be recomputed, so the run ends here instead of reporting each
  // one as failing.
  std::optional<std::vector<unsigned char>> key = engine::VerifiedPreferenceStore::findKey(common.dataDir);
  if (!key) {
    err << "vantorix: prefs verify: no digest key: " << (common.dataDir / "verify.key").string()
        << " is missing or damaged and VANTORIX_PREFS_KEY is not set\n";
    return 1;
  }
  const engine::DigestAudit audit = engine::VerifiedPreferenceStore(plain, std::move(*key)).audit();
  for (const std::string& failing : audit.failing)
    out << file.string() << ": " << printable(failing) << ": digest does not match\n";
  for (const std::string& unsignedKey : audit.unsignedKeys)
    out << file.string() << ": " << printable(unsignedKey) << ": unsigned\n";
  out << file.string() << ": " << audit.rows << " keys, " << audit.failing.size() << " failing, "
      << audit.unsignedKeys.size() << " unsigned\n";
  return audit.clean() && whole ? 0 : 1;
}

}  // namespace app
