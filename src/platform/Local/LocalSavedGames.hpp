#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The stand-in of the phone's games service: the player's sign-in and the
// saved games of the account, one blob and one metadata file per saved game
// under "<persistent>/LocalServices/Cloud/". Answers come through
// AnswerLater; tests script failures, plaza signs in and saves.
namespace Tovik::Local {

enum class SignInStatus { Success, Canceled, InternalError };
enum class SavedGameRequestStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };
const char* SignInStatusName(SignInStatus status);
const char* RequestStatusName(SavedGameRequestStatus status);

struct SavedGamesScript {
  int signInFailures = 0;  // the next this many sign-ins fail (Canceled)
  bool noClient = false;   // the saved-games client is none
  bool openFails = false;
  bool commitFails = false;
  bool readFails = false;
  std::optional<double> answerDelay;
};

struct SavedGameMetadata {
  std::string name;
  std::string description;
  int64_t totalTimePlayedMs = 0;
};

class LocalSavedGames {
 public:
  static SavedGamesScript& Script();
  static void Activate() {}
  static bool IsSignedIn();
  static std::string UserName();
  static std::string UserId();
  static void SignIn(std::function<void(SignInStatus)> done);
  static void ManuallySignIn(std::function<void(SignInStatus)> done);

  static bool HasClient();
  // Opens (or creates) a saved game; the conflict rule is the longest play time.
  static void Open(const std::string& name,
                   std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done);
  // Writes the blob, then the metadata, each atomically.
  static void CommitUpdate(const SavedGameMetadata& game, const std::string& description, int64_t playedMs,
                           std::vector<uint8_t> bytes, std::function<void(SavedGameRequestStatus)> done);
  // The bytes of a saved game that was never written are empty.
  static void ReadBinaryData(const SavedGameMetadata& game,
                             std::function<void(SavedGameRequestStatus, std::vector<uint8_t>)> done);

  // The account's files of a saved game (tests).
  static std::optional<std::string> BlobPath(const std::string& name);
  static std::optional<std::string> MetadataPath(const std::string& name);
};

}  // namespace Tovik::Local
