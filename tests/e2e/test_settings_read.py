"""The show's reading of its settings when a value is missing or of the wrong type: a message box
captioned with the program's title names the problem, and once it is dismissed the black show
window stays, without a picture (set-up stopped at the failed read), until a key ends it."""

import unittest

from harness.case import SAVER, E2ETestCase, title_of
from harness.checks import black_screen_problems

# (saver file, stored values, message of the box); the box's caption is the file's title.
CASES = [
    (SAVER, {"delay": 5}, "Failed to get data for 'scaling'"),
    (SAVER, {"delay": ("REG_SZ", "7"), "scaling": 50}, "Invalid data type for 'delay'"),
    (SAVER, {"delay": ("REG_SZ", "1000"), "scaling": 50}, "Failed to get data for 'delay'"),
    (r"C:\saver\QUORLIX1.SCR", {"delay": 60, "scaling": ("REG_BINARY", "3200")},
     "Invalid data type for 'scaling'"),
]


class SettingsReadTest(E2ETestCase):
    def test_unreadable_value_is_reported_and_the_show_stays(self):
        for path, values, message in CASES:
            with self.subTest(path=path, values=values):
                self.start_session()
                self.store_settings(**values)
                process = self.start_program("/s", path=path)
                box = self.wait_for_message_box(title_of(path), program=path)
                self.assertEqual(self.box_message(box), message)

                # Listed is not yet placed and drawn: the box is made, then centred, then
                # painted, and on a loaded machine the list may catch it before either. So each
                # look reads the box's place anew.
                def undrawn(shot):
                    boxes = self.message_boxes(title_of(path), program=path)
                    if not boxes:
                        return ["the box has gone"]
                    mean = shot.mean(boxes[0].client)
                    return [] if mean[0] > 64 else \
                        [f"the box's client area {boxes[0].client} is dark (mean {mean})"]
                self.wait_for_screen("the message box drawn", undrawn)
                box = self.wait_for_message_box(title_of(path), program=path)
                self.assertEqual(len([c for c in box.children if c.text == "OK"]), 1)
                # Return presses OK without moving the pointer, which would end the show once
                # the box has gone. The box is centred, under the pointer, and has the keyboard.
                self.assertTrue(box.rect.contains(*self.x.mouse_position()))
                self.x.key("Return")
                self.wait_for("the message box to close",
                              lambda: not self.message_boxes(title_of(path), program=path))
                self.wait_for_show_window(program=path)
                self.wait_for_screen("a black screen", black_screen_problems)
                self.assertTrue(process.running(), "the show ended with the message")
                self.x.key("a")
                self.assert_exits_with(process, 0)
            self.doCleanups()


if __name__ == "__main__":
    unittest.main()
