/*
 * Checks that Scene::instantiate copies an object with its children and components, working from
 * the fields each component type describes. References to something inside the copied subtree come
 * out pointing at its counterpart in the copy, while references to anything outside keep their
 * target. A member left out of describe() is not carried over. The later tests use the same
 * descriptions directly: finding a field by name, reading its kind, writing through it and calling
 * a named operation.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/time/FrameLoop.h"
#include "support/CallLog.h"

using namespace platform;

namespace {

// Carries one described field of each kind the copy has to handle here: numbers, text, an object
// reference, a component reference and a list of references. The copy works from describe(), so a
// member added to the class but not there stays at its default in copies.
class Linked : public Behaviour {
  SR_COMPONENT(Linked, Behaviour)

 public:
  int value = 0;
  float speed = 1.0f;
  std::string label;
  Ref<Object> target;
  Ref<Linked> partner;
  std::vector<Ref<Object>> members;
  int created = 0;  // not a scene-data field: copies start from the default

  static void describe(TypeBuilder<Linked>& type) {
    type.field("value", &Linked::value);
    type.field("speed", &Linked::speed);
    type.field("label", &Linked::label);
    type.field("target", &Linked::target);
    type.field("partner", &Linked::partner);
    type.field("members", &Linked::members);
  }

 protected:
  void onCreate() override { ++created; }
};

TEST(Copy, CopiesTheSubtreeAndRemapsReferencesInsideIt) {
  Scene scene;
  Object& outside = scene.createObject("outside");
  Object& original = scene.createObject("squad");
  original.setTag("Player");
  original.setLayer(3);
  original.transform().setLocalPosition({1, 2, 3});
  Object& member = scene.createObject("member", &original);
  Linked& head = original.addComponent<Linked>();
  Linked& tail = member.addComponent<Linked>();
  head.value = 7;
  head.speed = 2.5f;
  head.label = "lead";
  head.target = member;
  head.partner = tail;
  head.members = {member, outside};
  tail.target = outside;
  // The two components refer to each other, so whichever is copied first holds a reference to one
  // whose copy comes later.
  tail.partner = head;
  // A marker for the copy: if it were taken over, the copy would read 43 once its own onCreate()
  // had run, instead of 0 + 1 = 1.
  head.created = 42;

  Object& copy = scene.instantiate(original);
  ASSERT_NE(&copy, &original);
  EXPECT_EQ(copy.name(), "squad");
  EXPECT_EQ(copy.tag(), "Player");
  EXPECT_EQ(copy.layer(), 3);
  EXPECT_EQ(copy.transform().localPosition(), Vec3(1, 2, 3));
  ASSERT_EQ(copy.childCount(), 1u);
  Object& copiedMember = *copy.child(0);
  auto* copiedHead = copy.getComponent<Linked>();
  auto* copiedTail = copiedMember.getComponent<Linked>();
  ASSERT_NE(copiedHead, nullptr);
  ASSERT_NE(copiedTail, nullptr);

  EXPECT_EQ(copiedHead->value, 7);
  EXPECT_EQ(copiedHead->speed, 2.5f);
  EXPECT_EQ(copiedHead->label, "lead");
  EXPECT_EQ(copiedHead->target.get(), &copiedMember) << "points into the copy";
  EXPECT_EQ(copiedHead->partner.get(), copiedTail);
  EXPECT_EQ(copiedTail->partner.get(), copiedHead);
  ASSERT_EQ(copiedHead->members.size(), 2u);
  EXPECT_EQ(copiedHead->members[0].get(), &copiedMember);
  EXPECT_EQ(copiedHead->members[1].get(), &outside) << "outside references stay";
  EXPECT_EQ(copiedTail->target.get(), &outside);
  EXPECT_EQ(copiedHead->created, 1) << "working fields start anew and creation ran on the copy";
  EXPECT_EQ(head.target.get(), &member) << "the original is untouched";
}

TEST(Copy, InactiveOriginalGivesAnInactiveCopyThatIsCreatedOnActivation) {
  Scene templates(Scene::Mode::Templates);
  Object& prefab = templates.createObject("bullet");
  Linked& original = prefab.addComponent<Linked>();
  // The component's enabled flag and the object's active flag are separate switches. The copy has
  // to keep both, and activating the object later must not enable the component.
  original.setEnabled(false);
  prefab.setActive(false);

  Scene scene;
  Object& parent = scene.createObject("pool");
  Object& copy = scene.instantiate(prefab, {0, 0, 5}, eulerToQuat({0, 90, 0}), &parent);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(copy.parent(), &parent);
  EXPECT_NEAR(copy.transform().position().z, 5.0f, 1e-5f);
  auto* linked = copy.getComponent<Linked>();
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->created, 0);
  EXPECT_FALSE(linked->enabled());
  copy.setActive(true);
  // Activating the object runs onCreate() once even though the component is disabled; being
  // disabled only keeps it from going live.
  EXPECT_EQ(linked->created, 1);
  EXPECT_FALSE(linked->isLive());
}

TEST(Copy, ADyingObjectCanStillBeCopiedThisFrame) {
  Scene scene;
  FrameLoop loop;
  Object& original = scene.createObject("dying");
  original.addComponent<Linked>().value = 3;
  original.destroy();
  Object& copy = scene.instantiate(original);
  // Follows the copy across the frame. If it went away together with the original, the Ref would
  // be null and the assertion below would stop the test, where the plain reference would dangle.
  Ref<Object> copyRef = copy;
  loop.runFrame(scene, 1.0 / 60.0);
  ASSERT_TRUE(copyRef);
  EXPECT_EQ(copyRef->getComponent<Linked>()->value, 3);
  EXPECT_FALSE(copyRef->isDestroying());
}

TEST(FieldDescription, DescribesFieldsWithTheirKindsAndBaseFieldsFirst) {
  const ComponentType& type = componentType<Linked>();
  EXPECT_EQ(type.name, "Linked");
  ASSERT_NE(type.base, nullptr);
  EXPECT_TRUE(type.isA(componentType<Behaviour>()));
  ASSERT_GE(type.fields.size(), 1u);
  EXPECT_EQ(type.fields[0].name, "enabled");
  struct Expect {
    const char* name;
    ValueKind kind;
  };
  for (const Expect& e :
       {Expect{"value", ValueKind::Int}, Expect{"speed", ValueKind::Float},
        Expect{"label", ValueKind::String}, Expect{"target", ValueKind::ObjectRef},
        Expect{"partner", ValueKind::ComponentRef}, Expect{"members", ValueKind::List}}) {
    const FieldDesc* field = type.field(e.name);
    ASSERT_NE(field, nullptr) << e.name;
    EXPECT_EQ(field->type->kind, e.kind) << e.name;
  }
  EXPECT_EQ(type.field("created"), nullptr);
  // Compares addresses: one ComponentType object stands for the class, and a field that refers to
  // Linked leads back to that same object.
  EXPECT_EQ(&type.field("partner")->type->targetType(), &type);
  EXPECT_EQ(type.field("members")->type->element->kind, ValueKind::ObjectRef);

  Scene scene;
  // in() combines a field's description with a component and yields the untyped address of the
  // member there. The cast back has to match the field's kind, here a 32-bit integer for
  // ValueKind::Int.
  Linked& linked = scene.createObject("x").addComponent<Linked>();
  *static_cast<std::int32_t*>(type.field("value")->in(linked)) = 12;
  EXPECT_EQ(linked.value, 12);
  Object& other = scene.createObject("other");
  EXPECT_FALSE(type.field("partner")->type->accepts(&other)) << "an object is no Linked";
  EXPECT_TRUE(type.field("target")->type->accepts(&other));
}

class Clickable : public Behaviour {
  SR_COMPONENT(Clickable, Behaviour)

 public:
  int clicks = 0;
  void click() { ++clicks; }
  static void describe(TypeBuilder<Clickable>& type) { type.operation("click", &Clickable::click); }
};

TEST(FieldDescription, ActionsCallANamedOperation) {
  Scene scene;
  Object& object = scene.createObject("button");
  Clickable& target = object.addComponent<Clickable>();
  Action action{target, "click"};
  EXPECT_TRUE(action.invoke());
  EXPECT_EQ(target.clicks, 1);
  // The inner parentheses keep the comma within the braces from splitting the macro's argument in
  // two. A name that was never described makes invoke() return false.
  EXPECT_FALSE((Action{target, "missing"}.invoke()));
  ComponentRegistry::global().add<Clickable>();
  EXPECT_EQ(ComponentRegistry::global().find("Clickable"), &componentType<Clickable>());
  EXPECT_EQ(ComponentRegistry::global().find("Nothing"), nullptr);
}

}  // namespace

namespace {

// A plain struct that describes its fields through describeRecord(), the counterpart of a
// component's describe(). The order of the field() calls is the order found in recordFields.
struct PoolEntry {
  Ref<Object> objectToPool;
  std::int32_t amountToPool = 0;
  bool shouldExpand = false;

  static void describeRecord(RecordBuilder<PoolEntry>& record) {
    record.field("objectToPool", &PoolEntry::objectToPool);
    record.field("amountToPool", &PoolEntry::amountToPool);
    record.field("shouldExpand", &PoolEntry::shouldExpand);
  }
};

class Pool : public Behaviour {
  SR_COMPONENT(Pool, Behaviour)

 public:
  std::vector<PoolEntry> items;
  static void describe(TypeBuilder<Pool>& type) { type.field("items", &Pool::items); }
};

// The bullet is a child of the copied object and the other entry's object is not. Remapping
// therefore has to go through the list, into each record and on to its reference, while the
// numbers and flags beside it come across as they are.
TEST(Copy, ReferencesInsideListsOfRecordsAreRemappedToo) {
  Scene scene;
  Object& original = scene.createObject("pool");
  Object& bullet = scene.createObject("bullet", &original);
  Object& outside = scene.createObject("outside");
  Pool& pool = original.addComponent<Pool>();
  pool.items = {{bullet, 30, false}, {outside, 2, true}};

  const ValueType& itemsType = *componentType<Pool>().field("items")->type;
  ASSERT_EQ(itemsType.element->kind, ValueKind::Record);
  ASSERT_EQ(itemsType.element->recordFields->size(), 3u);
  EXPECT_EQ((*itemsType.element->recordFields)[1].name, "amountToPool");

  Object& copy = scene.instantiate(original);
  const Pool& copied = *copy.getComponent<Pool>();
  ASSERT_EQ(copied.items.size(), 2u);
  EXPECT_EQ(copied.items[0].objectToPool.get(), copy.child(0));
  EXPECT_EQ(copied.items[0].amountToPool, 30);
  EXPECT_EQ(copied.items[1].objectToPool.get(), &outside);
  EXPECT_TRUE(copied.items[1].shouldExpand);
}

}  // namespace
