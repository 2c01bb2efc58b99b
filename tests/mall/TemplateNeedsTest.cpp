// The actor components say what a description must give them: one that
// lacks a binding is refused, and the finding names the node.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Template.hpp"
#include "mall/Actors/AiBubble.hpp"
#include "mall/Actors/BodyPartsCol.hpp"
#include "mall/Scene/WordUIMgr.hpp"
#include "support/EngineFixture.hpp"

namespace malltest {
namespace {

class TemplateNeeds : public testsupport::EngineFixture {};

// Each case pairs a description with a fragment its findings must contain. In the first the key is
// present but null, which counts as missing. The second puts the component on a child, so the
// expected path has two parts, student1/UpAndRight.
TEST_F(TemplateNeeds, ADescriptionLackingABindingIsRefusedByPath) {
  struct Case {
    const char* json;
    const char* finding;
  } cases[] = {
      {R"({"name": "Bubble", "components": [{"type": "Tovik.AiBubble", "fields": {"CDFilled": null}}]})",
       "node 'Bubble': Tovik.AiBubble needs the field \"CDFilled\""},
      {R"({"name": "student1", "children": [{"name": "UpAndRight",
          "components": [{"type": "Tovik.BodyPartsCol", "fields": {"skin_front": []}}]}]})",
       "node 'student1/UpAndRight': Tovik.BodyPartsCol needs the field \"body_front\""},
      {R"({"name": "head", "components": [{"type": "Tovik.BodyInitPartsColI"}]})",
       "Tovik.BodyInitPartsColI needs the field \"headArr\""},
      {R"({"name": "SpeedUpUI", "components": [{"type": "Tovik.SpeedUpUI"}]})",
       "Tovik.SpeedUpUI needs the field \"ui_obj\""},
  };
  for (const Case& c : cases) {
    engine::TemplateResult result = engine::LoadTemplate(c.json, {"test.json", {}});
    // A refused description gives no root at all, rather than a tree without the faulty component.
    EXPECT_TRUE(result.root.IsNull()) << c.json;
    const std::string findings = engine::DescribeFindings(result.findings, "test.json");
    // The fragment is searched for in the joined text, so other findings may stand beside it
    // without failing the case.
    EXPECT_NE(findings.find(c.finding), std::string::npos) << findings;
  }
}

}  // namespace
}  // namespace malltest
