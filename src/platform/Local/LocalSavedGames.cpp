/*
 * Plays the account's sign-in and cloud saves with files on disk. Requests only queue work: after
 * the scripted or configured delay the answer looks at the script as it is then, touches the files
 * and calls the callback. The usual order is sign in, Open for the metadata, then ReadBinaryData
 * or CommitUpdate with that metadata, whose name selects the files. Sign-in and script last for
 * one engine, while the files outlive it. Callbacks are invoked unchecked, so they must not be
 * empty.
 */
#include "platform/Local/LocalSavedGames.hpp"

#include <nlohmann/json.hpp>
#include <span>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/platform/Files.hpp"
#include "platform/Local/LocalServices.hpp"

namespace Tovik::Local {

namespace {

struct CloudState {
  SavedGamesScript script;
  bool signedIn = false;
};

CloudState& State() { return PerEngine<CloudState>(); }

double Delay() {
  const SavedGamesScript& s = State().script;
  return s.answerDelay ? *s.answerDelay : LocalServicesSetting::Get().cloudAnswerDelay;
}

std::optional<std::filesystem::path> FileOf(const std::string& name, const char* suffix) {
  return StatePath("Cloud/" + name + suffix);
}

// Falls back field by field: a missing file, text that is not a JSON object or a value of the
// wrong type leaves an empty description or a play time of 0. A stored play time of 12.5 is not an
// integer, so it reads as 0.
SavedGameMetadata ReadMetadata(const std::string& name) {
  SavedGameMetadata game{name, "", 0};
  std::optional<std::filesystem::path> path = FileOf(name, ".meta.json");
  std::optional<std::string> text = path ? engine::files::ReadAllText(*path) : std::nullopt;
  if (!text) return game;
  // With exceptions off, broken text gives a discarded value, which the object check below turns
  // away.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) return game;
  if (doc.contains("description") && doc["description"].is_string()) game.description = doc["description"];
  if (doc.contains("totalTimePlayedMs") && doc["totalTimePlayedMs"].is_number_integer())
    game.totalTimePlayedMs = doc["totalTimePlayedMs"];
  return game;
}

void SignInAttempt(std::function<void(SignInStatus)> done) {
  AnswerLater(Delay(), [done = std::move(done)] {
    CloudState& s = State();
    // With signInFailures at 2, the first two answers are Canceled and count it down to 0; the
    // third signs in. A cancelled attempt leaves an earlier sign-in standing.
    if (s.script.signInFailures > 0) {
      --s.script.signInFailures;
      done(SignInStatus::Canceled);
      return;
    }
    s.signedIn = true;
    done(SignInStatus::Success);
  });
}

}  // namespace

const char* SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success:
      return "Success";
    case SignInStatus::Canceled:
      return "Canceled";
    default:
      return "InternalError";
  }
}

const char* RequestStatusName(SavedGameRequestStatus status) {
  switch (status) {
    case SavedGameRequestStatus::Success:
      return "Success";
    case SavedGameRequestStatus::TimeoutError:
      return "TimeoutError";
    case SavedGameRequestStatus::AuthenticationError:
      return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError:
      return "BadInputError";
    default:
      return "InternalError";
  }
}

SavedGamesScript& LocalSavedGames::Script() { return State().script; }
bool LocalSavedGames::IsSignedIn() { return State().signedIn; }
std::string LocalSavedGames::UserName() { return LocalServicesSetting::Get().userName; }
std::string LocalSavedGames::UserId() { return LocalServicesSetting::Get().userId; }
void LocalSavedGames::SignIn(std::function<void(SignInStatus)> done) { SignInAttempt(std::move(done)); }
void LocalSavedGames::ManuallySignIn(std::function<void(SignInStatus)> done) { SignInAttempt(std::move(done)); }
bool LocalSavedGames::HasClient() { return !State().script.noClient; }

void LocalSavedGames::Open(const std::string& name,
                           std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) {
  AnswerLater(Delay(), [name, done = std::move(done)] {
    // Checked when the answer runs, so an Open asked for before the sign-in was answered can still
    // succeed.
    if (!State().signedIn) {
      done(SavedGameRequestStatus::AuthenticationError, std::nullopt);
    } else if (State().script.openFails || !FileOf(name, ".bin")) {
      done(SavedGameRequestStatus::InternalError, std::nullopt);
    } else {
      done(SavedGameRequestStatus::Success, ReadMetadata(name));
    }
  });
}

void LocalSavedGames::CommitUpdate(const SavedGameMetadata& game, const std::string& description, int64_t playedMs,
                                   std::vector<uint8_t> bytes, std::function<void(SavedGameRequestStatus)> done) {
  AnswerLater(Delay(), [game, description, playedMs, bytes = std::move(bytes), done = std::move(done)] {
    // Both paths are settled before the first write, so a refused name changes neither file.
    std::optional<std::filesystem::path> blob = FileOf(game.name, ".bin");
    std::optional<std::filesystem::path> meta = FileOf(game.name, ".meta.json");
    if (State().script.commitFails || !blob || !meta) {
      done(SavedGameRequestStatus::InternalError);
      return;
    }
    std::string error;
    if (!engine::files::WriteAtomic(*blob, std::span<const uint8_t>(bytes), &error)) {
      engine::Log::Error("LocalSavedGames: " + error);
      done(SavedGameRequestStatus::InternalError);
      return;
    }
    nlohmann::json doc{{"name", game.name}, {"description", description}, {"totalTimePlayedMs", playedMs}};
    // By now the blob is already replaced, so an InternalError from here means new bytes beside
    // the former metadata.
    done(WriteState(*meta, doc.dump(2) + "\n") ? SavedGameRequestStatus::Success
                                               : SavedGameRequestStatus::InternalError);
  });
}

void LocalSavedGames::ReadBinaryData(const SavedGameMetadata& game,
                                     std::function<void(SavedGameRequestStatus, std::vector<uint8_t>)> done) {
  AnswerLater(Delay(), [game, done = std::move(done)] {
    if (State().script.readFails) {
      done(SavedGameRequestStatus::InternalError, {});
      return;
    }
    std::optional<std::filesystem::path> blob = FileOf(game.name, ".bin");
    // A refused name or a blob that cannot be read also ends as Success with no bytes; only the
    // script makes this call fail.
    std::optional<std::vector<uint8_t>> bytes = blob ? engine::files::ReadAll(*blob) : std::nullopt;
    done(SavedGameRequestStatus::Success, bytes ? std::move(*bytes) : std::vector<uint8_t>{});
  });
}

// Names where the blob would be, whether or not it exists; asking already creates the folder.
std::optional<std::string> LocalSavedGames::BlobPath(const std::string& name) {
  std::optional<std::filesystem::path> p = FileOf(name, ".bin");
  return p ? std::optional<std::string>(p->string()) : std::nullopt;
}

std::optional<std::string> LocalSavedGames::MetadataPath(const std::string& name) {
  std::optional<std::filesystem::path> p = FileOf(name, ".meta.json");
  return p ? std::optional<std::string>(p->string()) : std::nullopt;
}

}  // namespace Tovik::Local
