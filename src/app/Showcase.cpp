#include "app/Showcase.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/core/Core.h"
#include "platform/fx/MeshFracture.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace app {

using namespace platform;

namespace {

/// Flies its object forward and back to the start, like a bullet from the pool.
class ShowcaseBullet final : public Behaviour {
  SR_COMPONENT(ShowcaseBullet, Behaviour)

 public:
  float speed = 14.0f;
  float range = 16.0f;
  Vec3 start{0.0f};

  static void describe(TypeBuilder<ShowcaseBullet>& type) {
    type.field("speed", &ShowcaseBullet::speed);
    type.field("range", &ShowcaseBullet::range);
    type.field("start", &ShowcaseBullet::start);
  }

 protected:
  void onFrame() override {
    Transform& t = transform();
    Vec3 p = t.position() + kForward * (speed * deltaTime());
    if (p.z - start.z > range) {
      p = start;
      if (auto* trail = getComponent<TrailRenderer>()) {
        trail->clear();  // a fresh shot, as the pool's bullets do
      }
    }
    t.setPosition(p);
  }
};

/// Turns its target back on every `period` seconds once it has switched itself off.
class ShowcaseRepeat final : public Behaviour {
  SR_COMPONENT(ShowcaseRepeat, Behaviour)

 public:
  Ref<Object> target;
  float period = 1.4f;

  static void describe(TypeBuilder<ShowcaseRepeat>& type) {
    type.field("target", &ShowcaseRepeat::target);
    type.field("period", &ShowcaseRepeat::period);
  }

 protected:
  void onFrame() override {
    waited_ += deltaTime();
    if (waited_ >= period && target && !target->activeSelf()) {
      waited_ = 0.0f;
      target->setActive(true);
    }
  }

 private:
  float waited_ = 0.0f;
};

/// Puts a copy of a block on the track, then breaks it, again and again.
class ShowcaseBreaker final : public Behaviour {
  SR_COMPONENT(ShowcaseBreaker, Behaviour)

 public:
  Ref<Object> block;  ///< kept inactive; copies of it are broken
  float standSeconds = 1.2f;
  float gapSeconds = 0.8f;

  static void describe(TypeBuilder<ShowcaseBreaker>& type) {
    type.field("block", &ShowcaseBreaker::block);
    type.field("standSeconds", &ShowcaseBreaker::standSeconds);
    type.field("gapSeconds", &ShowcaseBreaker::gapSeconds);
  }

 protected:
  void onFrame() override {
    waited_ += deltaTime();
    if (!standing_ && waited_ >= gapSeconds && block) {
      Object& copy = scene().instantiate(*block);
      copy.setActive(true);
      standing_ = copy;
      waited_ = 0.0f;
    } else if (standing_ && waited_ >= standSeconds) {
      if (auto* fracture = standing_->getComponent<MeshFracture>()) {
        fracture->fracture();
      }
      standing_ = nullptr;
      waited_ = 0.0f;
    }
  }

 private:
  Ref<Object> standing_;
  float waited_ = 0.0f;
};

/// Turns its object about the world's up axis.
class ShowcaseSpin final : public Behaviour {
  SR_COMPONENT(ShowcaseSpin, Behaviour)

 public:
  float degreesPerSecond = 40.0f;

  static void describe(TypeBuilder<ShowcaseSpin>& type) {
    type.field("degreesPerSecond", &ShowcaseSpin::degreesPerSecond);
  }

 protected:
  void onFrame() override {
    const Quat turn = glm::angleAxis(glm::radians(degreesPerSecond * deltaTime()), kUp);
    transform().setRotation(glm::normalize(turn * transform().rotation()));
  }
};

/// Counts the presses of a button on a label, as the game's buttons call its behaviours.
class ShowcaseCounter final : public Behaviour {
  SR_COMPONENT(ShowcaseCounter, Behaviour)

 public:
  Ref<Text> label;

  static void describe(TypeBuilder<ShowcaseCounter>& type) {
    type.field("label", &ShowcaseCounter::label);
    type.operation("count", &ShowcaseCounter::count);
  }

  void count() {
    ++presses_;
    if (Text* text = label.get()) {
      text->setText("PRESSED " + std::to_string(presses_) + "\u00d7");
    }
  }

 private:
  int presses_ = 0;
};

Vec4 rgb(float r, float g, float b, float a = 1.0f) {
  return {r, g, b, a};
}

// Builds objects and stops at the first mesh that does not exist.
class Builder {
 public:
  Builder(Scene& scene, std::string& error) : scene_(scene), error_(error) {}

  [[nodiscard]] bool ok() const noexcept { return error_.empty(); }

  Object& object(const char* name, const Vec3& position, Object* parent = nullptr) {
    Object& o = scene_.createObject(name, parent);
    o.transform().setLocalPosition(position);
    return o;
  }

  MeshRenderer& mesh(Object& o, std::string_view meshName, std::shared_ptr<Material> material,
                     bool skinned = false) {
    std::string why;
    MeshRenderer& renderer =
        skinned ? o.addComponent<SkinnedMeshRenderer>() : o.addComponent<MeshRenderer>();
    renderer.mesh = findBuiltinMesh(meshName, why);
    renderer.setSharedMaterial(std::move(material));
    if (renderer.mesh == nullptr && ok()) {
      error_ = "scene 'showcase', object '" + o.name() + "': " + why;
    }
    return renderer;
  }

  Object& prop(const char* name, std::string_view meshName, const Vec3& position, const Vec3& scale,
               std::shared_ptr<Material> material) {
    Object& o = object(name, position);
    o.transform().setLocalScale(scale);
    mesh(o, meshName, std::move(material));
    return o;
  }

  // A number standing over a block, turned to face the camera.
  TextLabel& label(Object& parent, const char* text, const Vec3& position, float size) {
    Object& o = object("Label", position, &parent);
    o.transform().setLocalEulerAngles({36.0f, 0.0f, 0.0f});
    TextLabel& l = o.addComponent<TextLabel>();
    l.text = text;
    l.fontSize = size;
    return l;
  }

  // An element of the interface: anchors, pivot, anchored position and size.
  Object& ui(const char* name, Object& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
             Vec2 position, Vec2 size) {
    Object& o = scene_.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
  }
  // An element filling its parent.
  Object& fill(const char* name, Object& parent) {
    return ui(name, parent, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
  }

  static UiText& text(Object& o, const char* words, float size, const Vec4& color,
                      Text::Align align = Text::Align::Center) {
    UiText& t = o.addComponent<UiText>();
    t.text = words;
    t.fontSize = size;
    t.color = color;
    t.alignment = static_cast<std::int32_t>(align);
    return t;
  }

 private:
  Scene& scene_;
  std::string& error_;
};

}  // namespace

void registerShowcaseComponents() {
  ComponentRegistry& registry = ComponentRegistry::global();
  registry.add<ShowcaseBullet>();
  registry.add<ShowcaseRepeat>();
  registry.add<ShowcaseBreaker>();
  registry.add<ShowcaseSpin>();
  registry.add<ShowcaseCounter>();
}

bool buildShowcase(Scene& scene, std::string& error) {
  error.clear();
  Scene::Batch batch(scene);
  Builder b(scene, error);

  // Materials: the bright flat colours of the game, one see-through pane.
  const auto track = Material::make(rgb(0.36f, 0.42f, 0.56f), Material::Blend::Opaque, "Track");
  const auto rail = Material::make(rgb(0.95f, 0.95f, 0.98f), Material::Blend::Opaque, "Rail");
  const auto red = Material::make(rgb(0.93f, 0.26f, 0.3f), Material::Blend::Opaque, "Red");
  const auto orange = Material::make(rgb(1.0f, 0.6f, 0.16f), Material::Blend::Opaque, "Orange");
  const auto yellow = Material::make(rgb(1.0f, 0.86f, 0.2f), Material::Blend::Opaque, "Yellow");
  const auto green = Material::make(rgb(0.3f, 0.85f, 0.4f), Material::Blend::Opaque, "Green");
  const auto blue = Material::make(rgb(0.25f, 0.55f, 1.0f), Material::Blend::Opaque, "Blue");
  const auto purple = Material::make(rgb(0.68f, 0.4f, 0.95f), Material::Blend::Opaque, "Purple");
  const auto cyan = Material::make(rgb(0.2f, 0.85f, 0.9f), Material::Blend::Opaque, "Cyan");
  const auto pane =
      Material::make(rgb(0.3f, 0.95f, 0.45f, 0.4f), Material::Blend::Transparent, "Pane");
  const Vec4 white = rgb(1.0f, 1.0f, 1.0f);

  Object& eye = b.object("Main Camera", {0.0f, 6.2f, -5.2f});
  eye.setTag("MainCamera");
  eye.transform().setLocalEulerAngles({36.0f, 0.0f, 0.0f});
  Camera& camera = eye.addComponent<Camera>();
  camera.fogStart = 22.0f;
  camera.fogEnd = 70.0f;

  Object& sun = b.object("Sun", {0.0f, 10.0f, 0.0f});
  sun.transform().setLocalEulerAngles({52.0f, -35.0f, 0.0f});
  sun.addComponent<Light>();

  // The track, its rails, and the shapes the game is built of.
  b.prop("Track", "box", {0.0f, -0.25f, 30.0f}, {7.0f, 0.5f, 90.0f}, track);
  b.prop("Rail left", "roundedBlock", {-3.6f, 0.1f, 30.0f}, {0.3f, 0.5f, 90.0f}, rail);
  b.prop("Rail right", "roundedBlock", {3.6f, 0.1f, 30.0f}, {0.3f, 0.5f, 90.0f}, rail);
  // Each block wears its number, as the track's blocks and gates do.
  Object& box = b.prop("Box", "box", {-2.4f, 0.5f, 7.0f}, Vec3(1.0f), red);
  b.label(box, "24", {0.0f, 0.95f, 0.0f}, 0.7f);
  Object& hexagon = b.prop("Hexagon", "hexPrism", {-0.8f, 0.6f, 7.0f}, Vec3(1.2f), cyan);
  b.label(hexagon, "1.1k", {0.0f, 0.85f, 0.0f}, 0.55f);
  Object& yellowBlock = b.prop("Block", "roundedBlock", {2.4f, 0.5f, 7.0f}, Vec3(1.0f), yellow);
  b.label(yellowBlock, "\u00d72", {0.0f, 0.95f, 0.0f}, 0.7f);
  Object& ring = b.prop("Ring", "ring", {0.8f, 0.45f, 7.0f}, Vec3(1.4f), orange);
  ring.transform().setLocalEulerAngles({70.0f, 0.0f, 0.0f});
  ring.addComponent<ShowcaseSpin>();

  // A gate: two posts and a see-through pane between them.
  b.prop("Gate post left", "roundedBlock", {-1.7f, 1.1f, 12.0f}, {0.3f, 2.2f, 0.3f}, green);
  b.prop("Gate post right", "roundedBlock", {1.7f, 1.1f, 12.0f}, {0.3f, 2.2f, 0.3f}, green);
  b.prop("Gate pane", "box", {0.0f, 1.1f, 12.0f}, {3.1f, 2.0f, 0.06f}, pane)
      .getComponent<MeshRenderer>()
      ->castShadows = false;
  Object& gateLabel = b.object("Gate label", {0.0f, 1.4f, 11.9f});
  gateLabel.transform().setLocalEulerAngles({36.0f, 0.0f, 0.0f});
  TextLabel& gateText = gateLabel.addComponent<TextLabel>();
  gateText.text = "\u00f72";
  gateText.color = rgb(1.0f, 0.35f, 0.35f);

  // A column of rings far ahead, as the finish has.
  const std::array<std::shared_ptr<Material>, 5> ringColours = {red, orange, yellow, green, blue};
  for (std::size_t i = 0; i < ringColours.size(); ++i) {
    Object& r = b.prop("Finish ring", "ring", {0.0f, 0.4f + 0.45f * static_cast<float>(i), 26.0f},
                       {3.0f, 2.5f, 3.0f}, ringColours[i]);
    r.addComponent<ShowcaseSpin>().degreesPerSecond = 15.0f * static_cast<float>(i + 1);
  }

  // The squad: three shooters running, each firing bullets with trails, and one standing by.
  const std::array<std::shared_ptr<Material>, 3> squad = {green, blue, purple};
  const std::array<Vec3, 3> places = {Vec3(-0.9f, 0.0f, 0.6f), Vec3(0.0f, 0.0f, 1.2f),
                                      Vec3(0.9f, 0.0f, 0.6f)};
  for (std::size_t i = 0; i < squad.size(); ++i) {
    Object& shooter = b.object("Shooter", places[i]);
    shooter.setTag("Shooter");
    shooter.transform().setLocalScale(Vec3(1.3f));
    b.mesh(shooter, "shooter", squad[i], true);
    Animator& animator = shooter.addComponent<Animator>();
    animator.state = "run";
    animator.speed = 1.0f + 0.08f * static_cast<float>(i);

    const Vec3 muzzle = places[i] + Vec3(0.33f, 0.57f, 0.6f);
    for (int shot = 0; shot < 2; ++shot) {
      Object& bullet =
          b.object("Bullet", muzzle + Vec3(0.0f, 0.0f, 8.0f * static_cast<float>(shot)));
      bullet.setTag("Bullet");
      bullet.transform().setLocalScale(Vec3(0.22f));
      b.mesh(bullet, "roundedBlock", squad[i]).castShadows = false;
      TrailRenderer& trail = bullet.addComponent<TrailRenderer>();
      trail.material = squad[i]->copy();
      trail.material->color.w = 0.75f;
      trail.material->setPath(squad[i]->path() + "Trail");
      trail.startWidth = 0.2f;
      trail.time = 0.22f;
      ShowcaseBullet& flight = bullet.addComponent<ShowcaseBullet>();
      flight.start = muzzle;
    }
  }
  Object& bystander = b.object("Loose shooter", {2.3f, 0.0f, 3.2f});
  bystander.transform().setLocalScale(Vec3(1.3f));
  bystander.transform().setLocalEulerAngles({0.0f, 200.0f, 0.0f});
  b.mesh(bystander, "shooter", orange, true);
  bystander.addComponent<Animator>();

  // A splat bursting again and again, with a second emitter of its own below it.
  Object& splat = b.object("Splat", {-1.6f, 1.2f, 9.0f});
  ParticleEmitter& burst = splat.addComponent<ParticleEmitter>();
  burst.startColor = rgb(1.0f, 0.45f, 0.2f);
  burst.burstCount = 28;
  burst.size = 0.35f;
  burst.speed = 5.0f;
  burst.lifetime = 0.8f;
  Object& sparks = b.object("Sparks", Vec3(0.0f), &splat);
  ParticleEmitter& spark = sparks.addComponent<ParticleEmitter>();
  spark.startColor = rgb(1.0f, 0.95f, 0.6f);
  spark.burstCount = 16;
  spark.size = 0.15f;
  spark.speed = 7.0f;
  spark.lifetime = 0.6f;
  b.object("Splat repeater", Vec3(0.0f)).addComponent<ShowcaseRepeat>().target = splat;

  // A hex block that stands a moment and breaks, again and again.
  Object& block = b.prop("Hex block", "hexPrism", {1.6f, 0.75f, 9.5f}, Vec3(1.5f), cyan);
  block.setTag("Hexagon");
  block.addComponent<MeshFracture>();
  block.setActive(false);
  b.object("Breaker", Vec3(0.0f)).addComponent<ShowcaseBreaker>().block = block;

  // The interface: a HUD bar at the top with a bar filled to one half below
  // it; at the bottom a number in each colour of the game over a panel with a
  // button.
  Object& canvas = b.object("Canvas", Vec3(0.0f));
  canvas.addComponent<Canvas>();
  Object& safe = b.fill("Safe area", canvas);
  safe.addComponent<SafeArea>();
  Object& top =
      b.ui("Top bar", safe, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, Vec2(0.0f), {0.0f, 220.0f});
  top.addComponent<UiImage>().color = kShowcaseBarColor;
  Builder::text(b.fill("Level", top), "LEVEL 5", 90.0f, white);
  Builder::text(
      b.ui("Money", top, {0.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {-40.0f, 0.0f}),
      "$ 1234", 80.0f, yellow->color, Text::Align::Left);
  Builder::text(
      b.ui("Gems", top, {0.5f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {-40.0f, 0.0f}, {-40.0f, 0.0f}),
      "12 \u25c6", 80.0f, cyan->color, Text::Align::Right);

  Object& progress = b.ui("Progress", safe, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                          {0.0f, -250.0f}, {800.0f, 50.0f});
  progress.addComponent<UiImage>().color = rgb(0.05f, 0.08f, 0.19f);
  UiImage& half = b.fill("Fill", progress).addComponent<UiImage>();
  half.color = orange->color;
  half.fillAmount = 0.5f;

  Object& colours = b.ui("Colours", safe, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -330.0f},
                         {0.0f, 130.0f});
  const std::array<std::pair<const char*, Vec4>, 8> numbers = {{{"2", red->color},
                                                                {"4", orange->color},
                                                                {"8", yellow->color},
                                                                {"16", green->color},
                                                                {"32", blue->color},
                                                                {"64", purple->color},
                                                                {"\u00d72", cyan->color},
                                                                {"\u00f72", white}}};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const float from = static_cast<float>(i) / static_cast<float>(numbers.size());
    const float to = static_cast<float>(i + 1) / static_cast<float>(numbers.size());
    Builder::text(
        b.ui("Number", colours, {from, 0.0f}, {to, 1.0f}, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)),
        numbers[i].first, 100.0f, numbers[i].second);
  }

  Object& panel = b.ui("Panel", safe, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 60.0f},
                       {-120.0f, 520.0f});
  panel.addComponent<UiImage>().color = kShowcasePanelColor;
  UiText& title = Builder::text(b.ui("Title", panel, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                     {0.0f, -30.0f}, {-60.0f, 150.0f}),
                                "SQUAD RUN", 110.0f, white);
  Object& start = b.ui("StartButton", panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                       {0.0f, 60.0f}, {560.0f, 200.0f});
  start.addComponent<UiImage>().color = green->color;
  ShowcaseCounter& counter = panel.addComponent<ShowcaseCounter>();
  counter.label = title;
  start.addComponent<Button>().onClick = Action{counter, "count"};
  Builder::text(b.fill("Label", start), "TAP ME", 90.0f, white);

  return b.ok();
}

}  // namespace app
