#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Image;
class Text;
}  // namespace qe

namespace quillo {

enum class typeGit { Heath = 0, hind = 1, Character = 2 };

// The reward popup any screen raises after a payment: the amount, the
// picture of what was bought, a burst behind it. Every enabled popup answers.
class PopUpCompliteBuy final : public qe::Component {
public:
    static qe::Event<int, std::string, typeGit>& showPopup();

    qe::Ref<qe::GameObject> popup, effect, txtNoneChar;
    qe::Ref<qe::Text> txtGit;
    qe::Ref<qe::Image> imgIcon;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Show(int amount, const std::string& picture, typeGit kind);
    void close();
    void onSoundBack();  // the close button's click
    void showInter();
    static void Describe(qe::Describer<PopUpCompliteBuy>& d);

private:
    qe::Event<int, std::string, typeGit>::Id sub_ = 0;
};

}  // namespace quillo

QE_ENUM_NAMES(quillo::typeGit, "Heath", "hind", "Character");
