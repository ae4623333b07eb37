/*
 * Checks a case-blind replacement of a string's first match and a component that lists the
 * textures of the sprites at and below its object.
 */
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "qor/resources/utility/HookSpriteTextures.h"
#include "qor/resources/utility/StringExtentions.h"
#include "support/EngineTest.h"

using namespace Engine;
using namespace Qor::ResourceManagement;

namespace {

using ResourceUtilityTest = Testing::EngineTest;

TEST_F(ResourceUtilityTest, ReplacesTheFirstMatchOfAnyCase) {
    // An empty pattern matches at the start of the text, unless the text is empty too. "Ⱥ" takes
    // two bytes in UTF-8 and "ⱥ" three, so the length to cut has to come from the text and not
    // from the pattern.
    const struct {
        const char *text, *from, *result;
    } cases[] = {{"cABdab", "ab", "cXdab"}, {"abc", "", "Xabc"},     {"", "", ""},
                 {"ab", "abc", "ab"},       {"CAFÉ!", "é", "CAFX!"}, {"aȺb", "ⱥ", "aXb"}};
    for (const auto& [text, from, result] : cases)
        EXPECT_EQ(StringExtentions::ReplaceIgnoreCase(text, from, "X"), result) << text;
}

TEST_F(ResourceUtilityTest, TheHookHoldsTheTextureOfEveryImageWithASprite) {
    const auto texture = Create<Texture>(2, 2);
    const auto sprite = Create<Sprite>(texture);
    const auto root = SceneObject::Create();
    const auto hidden = SceneObject::Create();
    hidden->SetParent(root);
    hidden->SetActive(false);
    root->AddComponent<Image>()->sprite = sprite;
    hidden->AddComponent<Image>()->sprite = sprite;
    hidden->AddComponent<Image>();

    // Added last, since its list must be full right after AddComponent. The shared texture counts
    // once per image, the inactive child included.
    EXPECT_THAT(root->AddComponent<HookSpriteTextures>()->textures, testing::ElementsAre(texture, texture));
}

} // namespace
