/*
 * Runs characters, their shadow, the push of a hit and the pie's cream in a simulated world,
 * stepped frame by frame. Bodies and pies are rented from the world's pack after AddPlayPools,
 * while the thrower and the supporter are instantiated from template files. Skin and power
 * settings travel through the MasterDataManager and SaveDataHolder singletons, so a test writes
 * there first and then calls the code that reads them. Several tests note a colour or position
 * beforehand and expect exactly that value back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ThrowWorld.h"
#include "data/MasterData.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/CharacterDropShadow.h"
#include "game/character/CharacterRagdollAnimatorController.h"
#include "game/character/PlayableCharacter.h"
#include "game/pie/BallBullet.h"
#include "game/pie/BallSkin.h"
#include "game/pie/ImpactPush.h"

namespace {

using engine::Vec3;
using eMotion = GameConstant::eCharacterMotion;

// Sets the body up on the Player1 layer and runs one frame, so that tests start from a body the
// world has already updated.
CharacterRagdollAnimatorController* RentBody(ThrowWorld& w, const char* name = "Skin_01") {
    auto* body = w.pack->Rent<CharacterRagdollAnimatorController>(name);
    EXPECT_TRUE(body);
    body->SetupPlayable(nullptr, static_cast<int>(GameConstant::eLayer::Player1));
    w.Frame();
    return body;
}

TEST(Body, TalkingWeighsTheUpperBodyAndLookingSwellsAndFades) {
    ThrowWorld w;
    w.AddPlayPools();
    auto* body = RentBody(w);
    auto* animator = body->sceneObject().GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    // The additive layer's weight is read further down, so its index has to lie inside the
    // animator's layer count.
    ASSERT_GT(animator->layerCount(), GameConstant::UpperBodyAdditiveIndex);
    body->PlayMotion(eMotion::Talk00, false);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(GameConstant::UpperBodyOverrideIndex), 0.4f);
    body->PlayMotion(eMotion::Idle, false);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(GameConstant::UpperBodyOverrideIndex), 0.0f);
    body->PlayMotion(eMotion::LookLeft, false);
    float peak = 0.0f;
    // The weight rises and falls within the loop, so its highest value is gathered frame by frame;
    // the value left at the end shows the fade. At 30 frames a second, 18 frames make 0.6 s.
    for (int i = 0; i < 19; ++i) {  // 0.6 s and one frame more
        w.Frame();
        peak = std::fmax(peak, animator->GetLayerWeight(GameConstant::UpperBodyAdditiveIndex));
    }
    EXPECT_NEAR(peak, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(GameConstant::UpperBodyAdditiveIndex), 0.0f);
    // A fallen body ignores motions unless forced, which stands it up.
    body->SetRagdollEnable(true);
    // The unforced call must leave IsDied true; the same motion with the force flag then clears
    // it.
    body->PlayMotion(eMotion::Dance00, false);
    EXPECT_TRUE(body->IsDied());
    body->PlayMotion(eMotion::Dance00, true);
    EXPECT_FALSE(body->IsDied());
}

TEST(Body, DarkeningTwiceAndRestoringGivesBackTheOwnColours) {
    ThrowWorld w;
    w.AddPlayPools();
    auto* body = RentBody(w);
    engine::MeshRenderer* head = body->GetRenderer();
    ASSERT_TRUE(head);
    const engine::Vec4 own = head->material()->color();
    body->SetColorDark(true);
    // The second darkening finds a material that is already dark. If it stored that colour as the
    // body's own, the restore below would give back the dark one.
    body->SetColorDark(true);
    EXPECT_EQ(head->material()->color(), GameConstant::SettingsOrDefault().SkinDarkColor);
    body->SetColorDark(false);
    EXPECT_EQ(head->material()->color(), own);
    // The number is read past its leading zero and without the clone suffix. A name with no number
    // falls back to 1.
    EXPECT_EQ(CharacterRagdollAnimatorController::ResourceIdFromName("Skin_07(Clone)"), 7);
    EXPECT_EQ(CharacterRagdollAnimatorController::ResourceIdFromName("Skin_x"), 1);
}

TEST(Thrower, WearsTheAskedSkinOnItsPivotDarkWhileLocked) {
    ThrowWorld w;
    w.AddPlayPools();
    engine::TemplatePtr thrower = ThrowWorld::Load("Resource/Play/PlayableCharacter.template.json");
    auto* player = thrower->Instantiate(w.world)->GetComponent<PlayableCharacter>();
    ASSERT_TRUE(player);
    auto table = std::make_unique<MasterData_Skin>();
    table->skin = {{1, 1, 0, 0, 1, 0}, {2, 2, 0, 0, 2, 0}};
    MasterDataManager::instance()->Register(std::move(table), false);
    // This is a reference into the singleton, so the edits below are what ChangeSkin sees.
    // Clearing the list first leaves skin 1 as the only skin with an open record.
    SystemSaveData& save = SaveDataHolder::instance()->system_data;
    save.skinList.clear();
    SaveData_Skin open;
    open.id = 1;
    open.isOpen = true;
    save.skinList.push_back(open);
    w.RunUntilDone(Kelvo::Co::Run(player->ChangeSkin(1, false)), 2);
    CharacterRagdollAnimatorController* first = player->skin();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sceneObject().parent()->name(), "Pivot");
    const engine::Vec4 own = first->GetRenderer()->material()->color();
    // The own colour has to differ from the dark one, or the colour checks that follow could not
    // tell locked from open.
    EXPECT_NE(own, GameConstant::SettingsOrDefault().SkinDarkColor);
    // Skin 2 has no open record: shown dark; then back to skin 1, in its own colours.
    w.RunUntilDone(Kelvo::Co::Run(player->ChangeSkin(2, false)), 2);
    ASSERT_TRUE(player->skin());
    EXPECT_EQ(player->skin()->GetResourceId(), 2);
    EXPECT_EQ(player->skin()->GetRenderer()->material()->color(),
              GameConstant::SettingsOrDefault().SkinDarkColor);
    // Asking for the skin already worn must keep the same object, so pointers are compared here
    // rather than ids.
    CharacterRagdollAnimatorController* second = player->skin();
    w.RunUntilDone(Kelvo::Co::Run(player->ChangeSkin(2, false)), 2);
    EXPECT_EQ(player->skin(), second) << "the same skin keeps its body";
    w.RunUntilDone(Kelvo::Co::Run(player->ChangeSkin(1, false)), 2);
    EXPECT_EQ(player->skin()->GetRenderer()->material()->color(), own);
}

TEST(Supporter, TossesThePieInAnArcIntoTheThrowersHand) {
    ThrowWorld w;
    w.AddPlayPools();
    engine::TemplatePtr supporter_template = ThrowWorld::Load("Resource/Play/SupportCharacter.template.json");
    auto* supporter = supporter_template->Instantiate(w.world)->GetComponent<SupportCharacter>();
    w.RunUntilDone(Kelvo::Co::Run(supporter->ChangeSkin(1)), 2);
    ASSERT_TRUE(supporter->skin());
    auto* pie = w.pack->Rent<BallSkin>("BallSkin_01");
    pie->sceneObject().SetActive(true);
    supporter->SetPie(pie, false);
    engine::SceneObject* hand = w.world.CreateObject("ThrowerHand");
    hand->transform().setPosition({0.4f, 1.0f, 0.3f});
    w.Frame();
    Kelvo::Routine pass = Kelvo::Co::Run(supporter->PassThePie(&hand->transform()));
    // Starts far below the scene so that the first frame's height replaces it.
    float highest = -10.0f;
    const float start_y = pie->transform().position().y;
    // The limit of 60 frames, 2 s, ends the loop even if the pass never finishes; the check after
    // it then fails instead of the test hanging.
    for (int i = 0; i < 60 && Kelvo::Co::IsRun(pass); ++i) {
        w.Frame();
        highest = std::fmax(highest, pie->transform().position().y);
    }
    EXPECT_FALSE(Kelvo::Co::IsRun(pass));
    // The hand is at height 1, so the pie must rise at least 0.5 above the higher of its two ends.
    // A straight glide between them would fail.
    EXPECT_GT(highest, std::fmax(start_y, 1.0f) + 0.5f) << "an arc peaking about 1 unit up";
    // Once the pass is over, this same pie object hangs from the supporter's right hand again, not
    // from the thrower's.
    EXPECT_EQ(pie->sceneObject().parent(), &supporter->skin()->GetRightHandTransform()->sceneObject())
        << "the supporter holds the next pie";
}

TEST(Shadow, LiesWhereTheLightThroughTheCharacterMeetsTheGround) {
    const Vec3 light = glm::normalize(Vec3(0.0f, -1.0f, 1.0f));
    // From height 1 the slanted light meets the ground at z = 1. The point is then drawn back 0.1
    // against the light, to about z = 0.93 and y = 0.07, which keeps it just above the ground.
    const Vec3 at = CharacterDropShadow::ShadowPoint({2, 1, 0}, light);
    EXPECT_NEAR(at.z, 1.0f - 0.1f * light.z, 1e-4f);
    EXPECT_NEAR(at.y, -0.1f * light.y, 1e-4f);
    EXPECT_NEAR(at.x, 2.0f, 1e-5f);
    // None of these directions points downwards: zero, level and straight up. Each would never
    // reach the ground, so the height is simply dropped to 0.
    for (Vec3 none : {Vec3(0.0f), Vec3(1, 0, 0), Vec3(0, 1, 0)}) {
        const Vec3 below = CharacterDropShadow::ShadowPoint({2, 1, 3}, none);
        EXPECT_EQ(below, Vec3(2, 0, 3)) << "no light from above: straight down, never a division by zero";
    }
}

TEST(Push, ThrowPowerSetsTheStrengthAndSlowMotionWeakensIt) {
    ThrowWorld w;
    // This has to run before the table is registered below, as it checks the fallback.
    EXPECT_FLOAT_EQ(ImpactPush::Factor(1.0f), 35.0f) << "no power table: the weakest push";
    auto table = std::make_unique<MasterData_PlayerStatusThrowPower>();
    table->playerStatusThrowPower = {{1, 1.0f, 100, 0, 0}, {2, 2.0f, 600, 0, 0}, {3, 3.0f, 1500, 0, 0}};
    MasterDataManager::instance()->Register(std::move(table), false);
    SystemSaveData& save = SaveDataHolder::instance()->system_data;
    save.throw_power_level = 2;
    // Level 2 of 3 lies halfway between the weakest and the strongest push: 35 + (200 - 35) / 2 =
    // 117.5.
    EXPECT_FLOAT_EQ(ImpactPush::Factor(1.0f), 117.5f);
    // The time scale counts squared: half speed leaves a quarter of the push, 29.375.
    EXPECT_FLOAT_EQ(ImpactPush::Factor(0.5f), 117.5f * 0.25f);
    save.throw_power_level = 3;
    EXPECT_FLOAT_EQ(ImpactPush::Factor(1.0f), 200.0f);
}

// Borrowed pointers to one piece of each kind, which stay with the skin. A kind that was not found
// stays null, so callers check before use.
struct Pieces {
    BallBullet* bind = nullptr;
    BallBullet* counter = nullptr;
    BallBullet* disappear = nullptr;
};

// Keeps the first piece of each kind in the order the search returns them; later ones of the same
// kind are passed over.
Pieces Find(BallSkin* skin) {
    std::vector<BallBullet*> all;
    skin->sceneObject().GetComponentsInChildren(all, true);
    Pieces p;
    for (BallBullet* b : all) {
        if (b->_type == BallBullet::eBullet::Bind && !p.bind) p.bind = b;
        if (b->_type == BallBullet::eBullet::Counter && !p.counter) p.counter = b;
        if (b->_type == BallBullet::eBullet::Disappear && !p.disappear) p.disappear = b;
    }
    return p;
}

TEST(Cream, PiecesVanishSettleOrStickAndComeBackOnTearDown) {
    ThrowWorld w;
    w.AddPlayPools();
    w.Ground();
    auto* skin = w.pack->Rent<BallSkin>("BallSkin_01");
    skin->sceneObject().SetActive(true);
    skin->transform().setPosition({0, 0.6f, 0});
    w.Frame();
    Pieces p = Find(skin);
    ASSERT_TRUE(p.bind && p.counter && p.disappear);
    // Taken before Fire, while the piece still sits in its place on the pie, to compare with after
    // TearDown.
    const Vec3 rest = p.bind->transform().localPosition();
    // The throw goes down and forward from height 0.6, so the pieces meet the ground made above.
    // The disappearing piece is switched off within this call, before any frame runs.
    skin->Fire({0, -1, 1});
    EXPECT_FALSE(p.disappear->sceneObject().activeSelf());
    for (int i = 0; i < 80; ++i) w.Frame();  // 2.7 s
    EXPECT_TRUE(p.counter->isFrozen()) << "settled and frozen within 2.5 s";
    EXPECT_TRUE(p.bind->isStuck());
    EXPECT_NEAR(p.bind->transform().position().y, BallBullet::kStickOffset, 0.02f) << "just above the ground";
    // A stuck piece is kinematic, so forces and gravity no longer move it off the spot.
    EXPECT_TRUE(p.bind->_rigidbody->isKinematic());
    skin->TearDown();
    // The local position below only means the old place once the piece is a child of the skin
    // again, so the parent is checked first.
    EXPECT_EQ(p.bind->sceneObject().parent(), &skin->sceneObject());
    EXPECT_EQ(p.bind->transform().localPosition(), rest);
    EXPECT_TRUE(p.disappear->sceneObject().activeSelf());
    EXPECT_FALSE(skin->sceneObject().activeSelf());
}

TEST(Cream, ALockedPieIsDarkUntilRestored) {
    ThrowWorld w;
    w.AddPlayPools();
    auto* skin = w.pack->Rent<BallSkin>("BallSkin_01");
    w.Frame();
    std::vector<engine::MeshRenderer*> renderers;
    skin->sceneObject().GetComponentsInChildren(renderers, true);
    const engine::Vec4 own = renderers.front()->material()->color();
    skin->SetColoDark(true);
    // Darkening twice must not overwrite the remembered colour, the same rule the bodies keep.
    skin->SetColoDark(true);
    EXPECT_EQ(renderers.front()->material()->color(), GameConstant::SettingsOrDefault().SkinDarkColor);
    skin->SetColoDark(false);
    EXPECT_EQ(renderers.front()->material()->color(), own);
    ASSERT_TRUE(skin->decalMaterial()) << "every pie has its paint";
}

}  // namespace
