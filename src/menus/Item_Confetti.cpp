/*
 * Throws a burst of paper pieces and moves them with a small simulation of its own, beside an
 * optional world particle system. Play gathers the pieces on first use and launches all of them;
 * Update then feeds real time to Simulate, which ages, moves and draws each living piece through
 * Show. A piece hides itself when its life runs out, so a burst ends without a call to Stop.
 */
#include "menus/Item_Confetti.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "framework/CameraHolder.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"

using Kelvo::Routine;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Where a world burst starts from the game camera: ahead of it and below its eye line.
constexpr float kWorldDistance = 9.0f;
constexpr float kWorldBelow = 1.0f;
}  // namespace

// Runs once, even when there is no Pieces child to find. A child needs both a rect and a graphic
// to count. Its authored opacity is stored now because Show overwrites the colour's alpha later.
void Item_Confetti::FindPieces() {
    if (found_) return;
    found_ = true;
    engine::SceneObject* root = sceneObject().Find("Pieces");
    if (!root) return;
    for (engine::Transform* child : root->transform().children()) {
        Piece piece;
        piece.rect = child->sceneObject().GetComponent<engine::RectTransform>();
        piece.image = child->sceneObject().GetComponent<engine::Graphic>();
        if (!piece.rect || !piece.image) continue;
        piece.alpha = piece.image->color.a;
        child->sceneObject().SetActive(false);
        pieces_.push_back(std::move(piece));
    }
}

void Item_Confetti::Launch(Piece& piece) {
    auto range = [this](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); };
    // Out in every direction from one point, thrown a little upwards, so the burst opens
    // like a flower and then drifts down over the whole screen.
    const float direction = range(0.0f, 2.0f * kPi);
    const float speed = range(kSpeedMin, kSpeedMax);
    piece.position = engine::Vec2(range(-40.0f, 40.0f), kOriginY + range(-40.0f, 40.0f));
    // The lift is added to every throw: at speed 1000, a piece thrown straight up starts at 1700
    // and one thrown straight down at only -300.
    piece.velocity = engine::Vec2(std::cos(direction), std::sin(direction)) * speed + engine::Vec2(0.0f, kLift);
    piece.angle = range(0.0f, 360.0f);
    piece.spin = range(-360.0f, 360.0f);
    piece.flutter = range(0.0f, 2.0f * kPi);
    piece.flutterSpeed = range(6.0f, 14.0f);
    piece.scale = range(0.75f, 1.3f);
    piece.age = 0.0f;
    piece.life = range(kLifeMin, kLifeMax);
    piece.alive = true;
    if (piece.rect) piece.rect->sceneObject().SetActive(true);
    // Posed at once, so the piece does not appear where its last flight ended.
    Show(piece);
}

// The cosine squeezes the width through zero and into negative values, so a flat image looks like
// paper turning over. Opacity holds until the last kFade seconds: with life 2.0 and age 1.8, 0.2 /
// 0.5 leaves 40% of the authored value.
void Item_Confetti::Show(Piece& piece) const {
    engine::RectTransform* rect = piece.rect.get();
    if (!rect) return;
    rect->anchoredPosition = piece.position;
    rect->transform().setLocalEulerAngles({0.0f, 0.0f, piece.angle});
    rect->transform().setLocalScale({piece.scale * std::cos(piece.flutter), piece.scale, 1.0f});
    if (engine::Graphic* image = piece.image.get())
        image->color.a = piece.alpha * std::clamp((piece.life - piece.age) / kFade, 0.0f, 1.0f);
}

// Does nothing, and emits no event, when there is neither a particle system nor a piece. Pieces
// still in the air from an earlier burst are launched again from the start.
void Item_Confetti::Play() {
    if (!_gameobject) _gameobject = &sceneObject();
    FindPieces();
    engine::ParticleSystem* particle = _particle.get();
    if (!particle && pieces_.empty()) return;
    _gameobject->SetActive(true);
    if (particle) {
        // A world burst goes up a little in front of the game camera, wherever the stage is.
        if (engine::Camera* camera = Kelvo::CameraHolder::Find("MainCamera")) {
            const engine::Transform& eye = camera->transform();
            transform().setPosition(eye.position() + eye.forward() * kWorldDistance +
                                    engine::Vec3(0.0f, -kWorldBelow, 0.0f));
        }
        particle->Play();
    }
    // The generator takes one number from the world's random source on the first burst; later
    // bursts carry on its sequence.
    if (!seeded_) {
        random_.seed(static_cast<std::mt19937::result_type>(world().random()()));
        seeded_ = true;
    }
    for (Piece& piece : pieces_) Launch(piece);
    world().events().Emit("confetti");
}

void Item_Confetti::PlayPooled() {
    if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance())
        if (Item_Confetti* confetti = pack->Rent<Item_Confetti>(kPoolName)) confetti->Play();
}

bool Item_Confetti::isPlaying() const {
    if (const engine::ParticleSystem* particle = _particle.get(); particle && particle->isPlaying()) return true;
    return std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.alive; });
}

void Item_Confetti::Update() {
    // Real time: a burst during the finale's slow motion flies at its own pace.
    Simulate(world().time().unscaledDeltaTime());
}

void Item_Confetti::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // At a frame of 1/60 second about 96% of the speed is kept. A frame of 0.5 seconds would give
    // -0.1 and throw pieces backwards, so the share stops at 0.
    const float keep = std::max(0.0f, 1.0f - kDrag * dt);
    for (Piece& piece : pieces_) {
        if (!piece.alive) continue;
        piece.age += dt;
        // A piece whose rect is gone is ended too; otherwise it could keep isPlaying true until
        // its life ran out.
        if (piece.age >= piece.life || !piece.rect) {
            piece.alive = false;
            if (piece.rect) piece.rect->sceneObject().SetActive(false);
            continue;
        }
        // Gravity and drag change the velocity before it moves the piece. Together they settle the
        // fall near 1400 / 2.2, about 636 pixels per second.
        piece.velocity.y -= kGravity * dt;
        piece.velocity *= keep;
        piece.position += piece.velocity * dt;
        piece.angle += piece.spin * dt;
        piece.flutter += piece.flutterSpeed * dt;
        Show(piece);
    }
}

// If nothing started, Stop follows without the wait.
Routine Item_Confetti::PlayWhileEnd() {
    Play();
    engine::Ref<Item_Confetti> self(this);
    if (isPlaying()) co_yield Kelvo::Wait::Seconds(1.0f);
    if (self) self->Stop(false);
}

// Without a clear the object stays active, so falling pieces can go on being drawn.
void Item_Confetti::Stop(bool is_clear) {
    if (!_gameobject) _gameobject = &sceneObject();
    if (engine::ParticleSystem* particle = _particle.get()) particle->Stop();
    // The pieces in the air finish their fall; a clear takes them away at once.
    if (!is_clear) return;
    for (Piece& piece : pieces_) {
        piece.alive = false;
        if (piece.rect) piece.rect->sceneObject().SetActive(false);
    }
    _gameobject->SetActive(false);
}
