/*
 * Feeds faulty scene texts to the loader and checks that each error names the file, the object,
 * the field and the reason. Most faults stand in one table, where a single test wraps each entry
 * into a whole file and loads it into a new scene. Separate tests cover faults of the file as a
 * whole, syntax errors with their line and column, several faults at once, and input that is very
 * deep or malformed. Across them a refused text must leave the scene empty.
 */
#include <gtest/gtest.h>

#include "platform/data/support/DataFixture.h"

namespace data_test {
namespace {

using Validation = DataFixture;

// One faulty object list and the error it must give. To add a case, write only the list, without
// the braces and the "objects" key around it, and keep it to one fault. The test adds a layer
// table in which 8 is "Player", so layer names in the list are looked up there: "Plyer" fails
// because it is not in that table.
struct Fault {
  // Appears in the trace of a failed check, the only thing that tells which entry was being tried.
  const char* name;
  // Names in the text have to match the types registered by the fixture, such as Runner, Gate and
  // Door, since a second unknown name would be a second fault.
  const char* json;
  // Names joined by '/', from the root down: a fault in C below B below A gives "A/B/C". It is
  // empty when the object has no usable name, and the field then carries the position, as in
  // "objects[0].name". For an override with a missing component it is the object inside the
  // instance, as in "G/Left".
  const char* object;  // the object's path in the file
  // Two forms occur. A fault in a component's own fields starts with the type's name, as in
  // "Runner.laps" or "Runner.lanes[0].tga", with list positions counted from 0. A fault in the
  // structure around them follows the keys of the file, as in "components[0].type",
  // "transform.rotation" or "overrides[0].object". The text is compared whole, so a change to
  // either form breaks many entries.
  const char* field;
  // Matched anywhere in the message, so an entry can leave out wording that does not matter to it.
  // Where the entry includes a suggestion, such as "speed" for "sped", the suggestion is part of
  // what is tested.
  const char* says;  // part of the message
};

// Each object list below holds one fault; the first error must name it.
const Fault kFaults[] = {
    {"unknown component", R"([{"name": "A", "components": [{"type": "Runer"}]}])", "A",
     "components[0].type", R"(unknown component type "Runer" (did you mean "Runner"?))"},
    {"abstract component", R"([{"name": "A", "components": [{"type": "Vehicle"}]}])", "A",
     "components[0].type", "cannot be made from scene data"},
    {"component without type", R"([{"name": "A", "components": [{"fields": {}}]}])", "A",
     "components[0]", "needs its \"type\""},
    {"unknown field",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"sped": 1}}]}])", "A",
     "Runner.sped", R"(Runner has no field "sped" (did you mean "speed"?))"},
    {"text for an int",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"laps": "three"}}]}])", "A",
     "Runner.laps", R"(expects an int, got the text "three")"},
    {"fraction for an int",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"laps": 2.5}}]}])", "A",
     "Runner.laps", "expects an int, got 2.5"},
    {"int beyond 32 bits",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"laps": 3000000000}}]}])", "A",
     "Runner.laps", "outside 32 bits"},
    {"float beyond range",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"speed": 1e39}}]}])", "A",
     "Runner.speed", "fits a float"},
    {"bool as number",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"loop": 1}}]}])", "A",
     "Runner.loop", "expects a bool, got 1"},
    {"short vector",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"direction": [1, 2]}}]}])", "A",
     "Runner.direction", "expects a list of 3 numbers"},
    {"bad colour",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"tint": "#12"}}]}])", "A",
     "Runner.tint", "expects a color"},
    {"list item of the wrong kind",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"splits": [1, "x"]}}]}])", "A",
     "Runner.splits[1]", "expects a float, got the text \"x\""},
    {"record's unknown field",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"lanes": [{"tga": "Bullet"}]}}]}])",
     "A", "Runner.lanes[0].tga", R"(did you mean "tag"?)"},
    {"reference that names nothing",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"target": {"ref": "A/Nobody"}}}]}])",
     "A", "Runner.target", R"("A/Nobody" names no object)"},
    {"ambiguous reference",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"target": {"ref": "B"}}}]},
        {"name": "B"}, {"name": "B"}])",
     "A", "Runner.target", R"("B" names 2 objects; add [n])"},
    {"index past the namesakes",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"target": {"ref": "B[2]"}}}]},
        {"name": "B"}, {"name": "B"}])",
     "A", "Runner.target", "there are 2 named \"B\""},
    {"reference as a bare path",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"target": "A"}}]}])", "A",
     "Runner.target", R"(expects an object ({"ref": "path"})"},
    {"reference with ref and prefab",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"target": {"ref": "A", "prefab": "X"}}}]}])",
     "A", "Runner.target", "either \"ref\""},
    {"object without the component",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"partner": {"ref": "B"}}}]},
        {"name": "B"}])",
     "A", "Runner.partner", R"("B" has no Runner)"},
    {"component index past the end",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"partner": {"ref": "A", "index": 1}}}]}])",
     "A", "Runner.partner", "has 1 Runner, so index 1 names none"},
    {"action without operation",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"onFinish": {"ref": "A"}}}]}])",
     "A", "Runner.onFinish", "needs the \"operation\""},
    {"action with an unknown operation",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {
        "onFinish": {"ref": "A", "component": "Runner", "operation": "finsh"}}}]}])",
     "A", "Runner.onFinish", R"(Runner has no operation "finsh" (did you mean "finish"?))"},
    {"unknown asset",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"shape": "Shapes/Octagon"}}]}])",
     "A", "Runner.shape", "no shape file for \"Shapes/Octagon\""},
    {"asset as a number",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"shape": 3}}]}])", "A",
     "Runner.shape", "expects a shape (its path, or null)"},
    {"required reference left unset",
     R"([{"name": "A", "components": [{"type": "Gate", "fields": {"shapes": ["Shapes/Hex"]}}]}])",
     "A", "Gate.label", "must be set"},
    {"required list left empty",
     R"([{"name": "A", "components": [{"type": "Gate", "fields": {"label": {"ref": "A"}, "shapes": []}}]}])",
     "A", "Gate.shapes", "must not be empty"},
    {"required list with a hole",
     R"([{"name": "A", "components": [{"type": "Gate", "fields": {
        "label": {"ref": "A"}, "shapes": ["Shapes/Hex", null]}}]}])",
     "A", "Gate.shapes[1]", "must be set"},
    {"missing prefab",
     R"([{"name": "Track", "children": [{"prefab": "Gates/Nope", "name": "G"}]}])", "Track/G",
     "prefab", R"(there is no template "Gates/Nope")"},
    {"prefab path leaving the folder", R"([{"prefab": "../scenes/Game", "name": "G"}])", "G",
     "prefab", "without empty parts"},
    {"override of a missing object",
     R"([{"prefab": "Gates/GatePair", "name": "G", "overrides": [{"object": "Middle", "active": false}]}])",
     "G", "overrides[0].object", R"("Middle" names no object)"},
    {"override of a missing component",
     R"([{"prefab": "Gates/GatePair", "name": "G", "overrides": [
        {"object": "Left", "component": "Gate", "index": 1, "fields": {"value": 2}}]}])",
     "G/Left", "overrides[0].component", "has 1 Gate, so index 1 names none"},
    {"override of a missing field",
     R"([{"prefab": "Gates/GatePair", "name": "G", "overrides": [
        {"component": "Gate", "fields": {"vale": 2}}]}])",
     "G", "Gate.vale", R"(did you mean "value"?)"},
    {"overrides on a plain object", R"([{"name": "A", "overrides": []}])", "A", "overrides",
     "unknown key"},
    {"object without a name", R"([{"tag": "Player"}])", "", "objects[0].name",
     "an object needs a name"},
    {"name with a slash", R"([{"name": "A/B"}])", "", "objects[0].name", "without '/'"},
    {"component of a type the field does not take",
     R"([{"name": "A", "components": [{"type": "Runner", "fields": {"partner": {"ref": "A", "component": "Gate"}}}]}])",
     "A", "Runner.partner", "the field takes a Runner, and a Gate is none"},
    {"component whose parent lacks what it takes from it",
     R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Door"}]}]}])", "A/B",
     "Door.frame", "expects the parent object to carry a Runner"},
    {"fraction for an enumeration",
     R"([{"name": "A", "components": [{"type": "Door", "fields": {"swing": 0.5}}]}])", "A",
     "Door.swing", "expects an int"},
    {"misspelt key", R"([{"name": "A", "chidren": []}])", "A", "chidren",
     R"(unknown key (did you mean "children"?))"},
    {"child error names the whole path",
     R"([{"name": "A", "children": [{"name": "B", "children": [{"name": "C", "active": "yes"}]}]}])",
     "A/B/C", "active", "expects true or false"},
    {"unknown layer name", R"([{"name": "A", "layer": "Plyer"}])", "A", "layer",
     R"(no layer is named "Plyer")"},
    {"layer out of range", R"([{"name": "A", "layer": 32}])", "A", "layer",
     "from 0 to 31 or a layer name"},
    {"euler and rotation",
     R"([{"name": "A", "transform": {"euler": [0, 0, 0], "rotation": [0, 0, 0, 1]}}])", "A",
     "transform", "not both"},
    {"zero rotation", R"([{"name": "A", "transform": {"rotation": [0, 0, 0, 0]}}])", "A",
     "transform.rotation", "non-zero length"},
    {"child that is no object", R"([{"name": "A", "children": [3]}])", "A", "children[0]",
     "expects an object, got 3"},
};

TEST_F(Validation, EachFaultNamesTheFileTheObjectAndTheField) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    // A new scene for each entry, so that neither objects nor layer names from one can affect the
    // next.
    Scene scene;
    // For the list [{"name": "A", "layer": 32}] the whole text becomes {"layers": {"Player": 8},
    // "objects": [{"name": "A", "layer": 32}]}.
    const LoadReport report =
        loadText(std::string(R"({"layers": {"Player": 8}, "objects": )") + fault.json + "}", scene);
    // Has to be an ASSERT: front() on an empty list of errors is undefined. It also ends the test,
    // so the entries after a failing one are not tried.
    ASSERT_FALSE(report.ok());
    // Only the first error is compared, so further errors that follow from the same fault do not
    // matter here.
    const DataError& error = report.errors.front();
    EXPECT_EQ(error.file, "bad.json");
    EXPECT_EQ(error.object, fault.object) << error.text();
    EXPECT_EQ(error.field, fault.field) << error.text();
    EXPECT_NE(error.message.find(fault.says), std::string::npos) << error.text();
    // The layer table in front is valid, and still no object may have been added.
    EXPECT_EQ(scene.objectCount(), 0u);
  }
}

// These faults lie outside any one component, so the expected values hold no object path. Each
// text is a whole file and is passed on as it stands. A field is given where a key can be named:
// in {"A": 3, "B": 3} the error is placed at "layers.B", the second to claim number 3, and its
// message names "A", the first. A key given twice has no field, and the message itself names the
// key.
TEST_F(Validation, FileLevelFaults) {
  struct FileFault {
    const char* name;
    const char* text;
    const char* field;
    const char* says;
  };
  for (const FileFault& fault : {
           FileFault{"no object", "[1, 2]", "", "holds one JSON object, not a list of 2"},
           FileFault{"unknown key", R"({"object": []})", "object", "did you mean \"objects\"?"},
           FileFault{"key given twice", R"({"objects": [{"name": "A", "name": "B"}]})", "",
                     R"(the key "name" is given twice)"},
           FileFault{"layer number twice", R"({"layers": {"A": 3, "B": 3}})", "layers.B",
                     "is named \"A\" already"},
           FileFault{"bad collision pair", R"({"ignoredCollisions": [["Default"]]})",
                     "ignoredCollisions[0]", "expects a pair of layers"},
       }) {
    SCOPED_TRACE(fault.name);
    Scene scene;
    const LoadReport report = loadText(fault.text, scene);
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(report.errors.front().field, fault.field) << report.text();
    EXPECT_NE(report.errors.front().message.find(fault.says), std::string::npos) << report.text();
  }
}

TEST_F(Validation, SyntaxErrorsGiveLineAndColumn) {
  Scene scene;
  // The third line is four spaces and then {"name": "A",}. The opening brace is at column 5, the
  // comma at 17 and the closing brace at 18. The error points to that brace, where another key was
  // due after the comma. Lines and columns both count from 1.
  const LoadReport report = loadText("{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", scene);
  ASSERT_EQ(report.errors.size(), 1u);
  const DataError& error = report.errors.front();
  EXPECT_EQ(error.line, 3);
  EXPECT_EQ(error.column, 18);
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with this prefix.
  EXPECT_EQ(error.text().rfind("bad.json:3:18: syntax error: ", 0), 0u) << error.text();

  const LoadReport cut = loadText("{\"objects\": [", scene);
  ASSERT_EQ(cut.errors.size(), 1u);
  EXPECT_EQ(cut.errors.front().line, 1);

  // 1e999 is well-formed JSON but far beyond a double, whose largest value is about 1.8e308. The
  // position is that of the number's first digit: on the second line, one space and the text up to
  // "layer": take 24 columns, and the 1 stands at column 25.
  const LoadReport huge =
      loadText("{\"objects\": [\n {\"name\": \"A\", \"layer\": 1e999}]}", scene);
  ASSERT_EQ(huge.errors.size(), 1u);
  EXPECT_EQ(huge.errors.front().line, 2);
  EXPECT_EQ(huge.errors.front().column, 25);
  EXPECT_NE(huge.errors.front().message.find("number out of range"), std::string::npos)
      << huge.text();
}

TEST_F(Validation, EveryFaultOfAFileIsReportedAndTheTextSaysWhere) {
  Scene scene;
  const LoadReport report = loadText(R"({"objects": [
      {"name": "A", "components": [{"type": "Runner", "fields": {"laps": "x", "speed": "y"}}]},
      {"name": "B", "layer": 99}]})",
                                     scene);
  // Two faults in the fields of one component and one in another object: reading goes on after a
  // fault, within the component and beyond it. The errors come in file order, so index 0 is the
  // one for laps.
  ASSERT_EQ(report.errors.size(), 3u) << report.text();
  EXPECT_EQ(report.errors[0].text(),
            "bad.json: object \"A\", field \"Runner.laps\": expects an int, got the text \"x\"");
  // The last mention of object "B" stands at the same position as its layer error, so no later
  // line names it again.
  EXPECT_EQ(report.text().find("object \"B\", field \"layer\""),
            report.text().rfind("object \"B\""));
}

TEST_F(Validation, ADoorUnderItsRunnerLoadsAndATemplateRootIsCheckedWhereItIsPlaced) {
  Scene scene;
  // A Door takes its frame from a Runner on the parent object. B has such a parent, A, and is
  // accepted. Loose is a root without a parent, so there is nothing to check yet; the same Door
  // under a parent without a Runner is refused in the table above.
  const LoadReport report = loadText(
      R"({"objects": [{"name": "A", "components": [{"type": "Runner"}], "children": [
          {"name": "B", "components": [{"type": "Door", "fields": {"swing": 1}}]}]},
          {"name": "Loose", "components": [{"type": "Door"}]}]})",
      scene);
  ASSERT_TRUE(report.ok()) << report.text();
  const Door* door = scene.find("B")->getComponent<Door>();
  // Enumerations are given as whole numbers in the data, and 1 stands for outward.
  EXPECT_EQ(door->swing, Door::Swing::outward);
  EXPECT_NE(scene.find("Loose"), nullptr) << "a root has no parent yet: its instances are checked";
}

TEST_F(Validation, DeepAndOddInputGivesErrorsNotCrashes) {
  Scene scene;
  // 50000 open brackets, all closed again, so depth is the only thing extreme about the text. A
  // reader that calls itself for each level without a bound could run out of stack here and take
  // the whole test program down.
  std::string nested(50000, '[');
  nested += std::string(50000, ']');
  EXPECT_FALSE(loadText(nested, scene).ok());

  std::string deep = R"({"objects": [)";
  // Each pass opens one object and its list of children, and the second loop closes them in pairs.
  // That makes 100 nested objects in well-formed JSON, 36 more than the 64 allowed, so the refusal
  // comes from the loader's own limit on objects.
  for (int i = 0; i < 100; ++i) {
    deep += R"({"name": "N", "children": [)";
  }
  for (int i = 0; i < 100; ++i) {
    deep += "]}";
  }
  deep += "]}";
  const LoadReport report = loadText(deep, scene);
  ASSERT_FALSE(report.ok()) << "objects nest at most 64 levels";
  EXPECT_NE(report.text().find("deeper than 64"), std::string::npos) << report.text();

  // The byte 0xff occurs nowhere in valid UTF-8. The escape ends at the backslash that follows,
  // because a backslash is no hexadecimal digit.
  EXPECT_FALSE(loadText(std::string("{\"objects\": [{\"name\": \"\xff\"}]}"), scene).ok())
      << "text that is not UTF-8";
  EXPECT_FALSE(loadText("", scene).ok());
  // The same scene went through all the loads above, so one check at the end covers every refusal.
  EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
}  // namespace data_test
