#pragma once
// The account copy panel: upload keeps a full copy of the player record in the cloud under the
// game-services player id ("PlayerSaves"/<id>); download brings that copy back in place of the
// current record and restarts at the loading scene. It lives in the settings panel (as its child
// "RestoringPanel") and on the loading screen when the stored record cannot be read.
//
// Neither button is usable before the copy in the cloud has been checked, since what a tap does
// depends on whose copy it is. Both buttons replace something whole, so each asks for a second tap first when
// it would replace another player's data: download always (it replaces the progress on this device), upload
// when the cloud holds the copy of another player hash. A copy that does not read as a whole record is
// refused; the record it would replace is kept under kBackupKey first.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Engine;
}

namespace pcw {

struct User;

class RestoringController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "RestoringPanel";
    static constexpr const char* kSavesNode = "PlayerSaves";
    static constexpr std::string_view kBackupKey = "UserBeforeRestore";
    static constexpr const char* kSuccessClip = "LoadButtonSuccess";
    static constexpr const char* kErrorClip = "LoadButtonError";
    static constexpr int kLoadingScene = 0;

    engine::Ref<engine::GameObject> UploadButton;
    engine::Ref<engine::GameObject> DownloadButton;
    // Under the buttons: what became of the last upload.
    engine::Ref<engine::Text> Status;
    // The look of a usable and of an unusable button: a picture (none: a flat colour) and a colour.
    engine::Sprite ActiveButtonSprite;
    engine::Sprite UnActiveButtonSprite;
    engine::Color activeButtonColor = engine::Color::RGBA8(58, 123, 213);
    engine::Color unActiveButtonColor = engine::Color::RGBA8(176, 182, 192);
    // Named at the end of the sign-in failure text.
    std::string supportEmail = "support@pcworkshop.example";

    void OnEnable() override;

    void GenerateButtons();
    void GPSAuthenticate(std::function<void()> onLoaded);
    void GenerateDownloadButton();
    void UploadSave();
    void DownloadSave();

    void SetUploadButtonLoading() { SetLoading(UploadButton.get(), true); }
    void SetDownloadButtonLoading() { SetLoading(DownloadButton.get(), true); }
    void ResetUploadButtonLoading() { SetLoading(UploadButton.get(), false); }
    void ResetDownloadButtonLoading() { SetLoading(DownloadButton.get(), false); }
    void SetUploadButtonResultSuccess() { PlayResult(UploadButton.get(), kSuccessClip); }
    void SetUploadButtonResultError() { PlayResult(UploadButton.get(), kErrorClip); }
    void SetDownloadButtonResultSuccess() { PlayResult(DownloadButton.get(), kSuccessClip); }
    void SetDownloadButtonResultError() { PlayResult(DownloadButton.get(), kErrorClip); }

    // A copy that can stand in for the player record: it reads as a record with its identity,
    // its statistics and its currency.
    static std::optional<User> ReadCopy(const std::string& json);
    // The sign-in failure text.
    std::string AuthenticationFailedText() const;

private:
    static void SetLoading(engine::GameObject* button, bool loading);
    static void PlayResult(engine::GameObject* button, const char* clip);
    void SetUsable(engine::GameObject* button, bool usable);
    // Swaps the button's label between its own text and the second-tap request.
    static void SetLabel(engine::GameObject* button, const char* key);
    // The status line under the buttons; an empty key clears it.
    void SetStatus(const char* key);
    void DisarmConfirmations();
    void OnCopyDownloaded(const std::string& json, bool exists);
    static std::string CurrentHash();

    // The player hash of the copy in the cloud, once the copy check has answered (empty: none).
    std::optional<std::string> copyHash_;
    // Answers of an older round of GenerateButtons are dropped.
    int generation_ = 0;
    bool uploadArmed_ = false;
    bool downloadArmed_ = false;
    bool busy_ = false;
};

// Registers the panel's template ("RestoringPanel") and the buttons' clips.
void RegisterRestoringPanel(engine::Engine& engine);

} // namespace pcw
