#!/usr/bin/env python3
"""Runs check_layers.py over small trees written for each rule (python3 src/check_layers_test.py)."""

import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent / "check_layers.py"

LAYERS = """\
# low, then mid over it, then top over mid; side stands apart.
quorvane_layer(low PACKAGES Qt6::Core)
quorvane_layer(mid USES low)
quorvane_layer(side USES low)
quorvane_layer(presentation USES low)
quorvane_layer(chain USES mid presentation)
quorvane_layer(top USES chain)
"""

# A header of the engine with every kind of member the engine check tells apart.
ENGINE_HEADER = """\
#pragma once
#include <functional>
#include "presentation/effects.h"

struct Summary {
    int hits = 0;
    std::function<void()> onDone;
};

class Engine final : public Base {
    Q_OBJECT
public:
    static constexpr int kLimit = 3;
    using Hook = std::function<void(int)>;
    enum class Kind { a, b };
    struct Options {
        bool fast = false;
    };
    Engine() : count_{0}, name_("x") {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    int count() const { return count_; }
    void run(std::function<void()> done);
    std::function<void(const std::map<int, int>&)> onChanged;
    bool verbose{false};  // "public: int fake;"
Q_SIGNALS:
    void changed();

private:
    int count_;
    std::function<void()> later_;
    std::string name_;
};
"""


class CheckLayersTest(unittest.TestCase):
    def tree(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = pathlib.Path(folder.name)
        for name, text in {"src/CMakeLists.txt": LAYERS, **files}.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(textwrap.dedent(text))
        return root

    def findings(self, root, *options):
        done = subprocess.run([sys.executable, SCRIPT, "--root", root, *options], capture_output=True, text=True)
        lines = done.stdout.splitlines()
        self.assertEqual(done.returncode, 1 if lines else 0, done.stdout + done.stderr)
        return lines

    def test_a_clean_tree_passes(self):
        root = self.tree({
            "src/top/a.cpp": '#include "top/a.h"\n#include "mid/m.h"\n#include "low/l.h"\n#include <vector>\n',
            "tests/mid/m_test.cpp": '#include "support/fixture.h"\n#include "low/l.h"\n#include "m_local.h"\n',
            "bench/b.cpp": '#include "bench_support.h"\n#include "top/a.h"\n',
        })
        self.assertEqual(self.findings(root), [])

    def test_relative_includes_are_refused_everywhere_but_test_data(self):
        root = self.tree({
            "src/low/a.cpp": '#include "../low/a.h"\n',
            "fuzz/f.cpp": '#include <x>\n#include "../src/low/a.h"\n',
            "tests/data/sample.h": '#include "../x.h"\n',
        })
        self.assertEqual(self.findings(root), [
            'src/low/a.cpp:1: relative include "../low/a.h"',
            'fuzz/f.cpp:2: relative include "../src/low/a.h"',
        ])

    def test_sources_and_tests_include_only_the_layers_below_them(self):
        root = self.tree({
            "src/mid/m.cpp": '#include "low/l.h"\n#include "side/s.h"\n',
            "tests/low/l_test.cpp": '#include "mid/m.h"\n',
            # top reaches presentation through chain; side does not reach mid.
            "tests/top/t_test.cpp": '#include "presentation/p.h"\n#include "low/l.h"\n',
            "tests/side/s_test.cpp": '#include "mid/m.h"\n',
        })
        self.assertEqual(self.findings(root), [
            'src/mid/m.cpp:2: mid may not include "side/s.h" (side is not below it)',
            'tests/low/l_test.cpp:1: low may not include "mid/m.h" (mid is not below it)',
            'tests/side/s_test.cpp:1: side may not include "mid/m.h" (mid is not below it)',
        ])

    def test_benchmarks_take_nothing_from_tests(self):
        root = self.tree({
            "bench/b.cpp": '#include "support/fixture.h"\n',
            "bench/CMakeLists.txt": "target_link_libraries(b PRIVATE quorvane_test_support)\n",
        })
        self.assertEqual(self.findings(root), [
            'bench/b.cpp:1: a benchmark includes "support/fixture.h" from tests/',
            "bench/CMakeLists.txt:1: the benchmarks build from tests/",
        ])

    def test_only_the_set_up_of_a_match_arranges_its_state(self):
        call = "void f(GameManager& g) {\n    g.arrangeState().phase = {};\n}\n"
        root = self.tree({
            "src/controller/story_battle.cpp": call,
            "src/controller/controller_scenario.cpp": call,
            "src/controller/story_game_bridge.cpp": call,
            "src/ui/dev/gameplay_screen.h": "// arrangeState() is for set-up\nauto s = \"arrangeState()\";\n"
                                            "GameState& arrangeState ();\n",
            "tests/controller/any_test.cpp": call,
            "bench/b.cpp": call,
        })
        self.assertEqual(self.findings(root), [
            "src/controller/story_game_bridge.cpp:2: arrangeState() outside the set-up of a match",
            "src/ui/dev/gameplay_screen.h:3: arrangeState() outside the set-up of a match",
        ])

    def test_engine_checks_are_on(self):
        root = self.tree({"src/chain/engine.h": ENGINE_HEADER})
        expected = [
            'src/chain/engine.h:3: chain includes "presentation/effects.h"',
            "src/chain/engine.h:7: public std::function member Summary::onDone",
            "src/chain/engine.h:24: public std::function member Engine::onChanged",
            "src/chain/engine.h:25: public data member Engine::verbose",
        ]
        self.assertEqual(self.findings(root), expected)
        self.assertEqual(self.findings(root, "--engine-checks"), expected)

    def test_controller_checks_find_public_data_and_the_screens_reading_it(self):
        root = self.tree({
            "src/controller/game_controller.h": """\
                #pragma once
                struct Options {
                    bool fast = false;
                };
                class GameController {
                public:
                    static constexpr int kLimit = 3;
                    bool isPaused() const { return paused_; }
                    std::string statusMessage;
                    std::function<void(const std::string&)> onError;

                private:
                    bool paused_ = false;
                };
                """,
            "src/ui/screen.cpp": """\
                void paint(GameController& c, Options& options) {
                    show(c.statusMessage, controller_->isPaused(), options.fast);
                    controller().onError = nullptr;
                    // c.statusMessage in a comment
                    label.statusMessage = "";
                }
                """,
        })
        expected = [
            "src/controller/game_controller.h:9: public data member GameController::statusMessage",
            "src/controller/game_controller.h:10: public data member GameController::onError",
            "src/ui/screen.cpp:2: the screen reads the controller's field statusMessage",
            "src/ui/screen.cpp:3: the screen reads the controller's field onError",
        ]
        self.assertEqual(self.findings(root), expected)
        self.assertEqual(self.findings(root, "--controller-checks"), expected)

    def test_screens_include_neither_the_controller_nor_the_persons_input_nor_the_interaction(self):
        root = self.tree({
            "src/controller/match_view.h": '#include "controller/persons_interaction.h"\n',
            "src/controller/persons_interaction.h": '#include "controller/person_input_mode.h"\n',
            "src/controller/story_battle.h": '#include "controller/owned_match.h"\n'
                                             '#include "controller/unified_game_controller.h"\n',
            "src/controller/owned_match.h": '#include "controller/owned_match.h"\n',
            "src/controller/unified_game_controller.h": '#include "controller/person_input.h"\n',
            "src/ui/board.cpp": '#include "controller/match_view.h"\n#include "controller/board_input.h"\n'
                                '#include "controller/board_interaction.h"\n',
            "src/ui/story.cpp": '#include "ui/story.h"\n#include "controller/story_battle.h"\n',
            "src/ui/story.h": '#include "controller/person_input_host.h"\n',
            "src/ui/panel.cpp": '#include "controller/person_input.h"\n// #include "controller/owned_match.h"\n',
            # The controller and the tests may include them.
            "src/controller/person_input.cpp": '#include "controller/person_input.h"\n',
            "tests/ui/screen_test.cpp": '#include "controller/unified_game_controller.h"\n',
        })
        expected = [
            'src/ui/board.cpp:3: a screen includes "controller/board_interaction.h"',
            'src/ui/panel.cpp:1: a screen includes "controller/person_input.h"',
            'src/ui/story.cpp:2: a screen includes "controller/unified_game_controller.h" through '
            '"controller/story_battle.h"',
            'src/ui/story.h:1: a screen includes "controller/person_input_host.h"',
        ]
        self.assertEqual(self.findings(root), expected)


if __name__ == "__main__":
    unittest.main()
