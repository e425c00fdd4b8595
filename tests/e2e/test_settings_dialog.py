"""The settings window ("/c"): it loads the two settings as it opens (writing the defaults 10 and
100 when there are none), a click into a box empties it, and whichever way the window is closed
the numbers in the boxes are brought within 3 to 60 and 50 to 100 and stored; a text that is not a
number is reported after the window has gone, with a full stop added."""

import unittest

from harness.case import SETTINGS_KEY, TITLE, E2ETestCase


def dword(value):
    return ("REG_DWORD", hex(value & 0xFFFFFFFF))


class SettingsDialogTest(E2ETestCase):
    def open_settings(self):
        """Starts "/c" and waits for its window."""
        process = self.start_program("/c")
        self.settings_window()
        return process

    def settings_window(self):
        """The settings window as it is now (read again before each click, so that a click
        never goes by where the window was)."""
        return self.wait_for_window('the window "Settings"', lambda w: w.text == "Settings")

    def edits(self):
        """The interval and scale boxes, as the window shows them now."""
        window = self.settings_window()
        boxes = sorted((c for c in window.children if c.class_name.lower() == "edit"),
                       key=lambda c: c.rect.top)
        self.assertEqual(len(boxes), 2, f"two edit boxes in {window.children}")
        return boxes

    def stored(self):
        values = self.wine.reg_values(SETTINGS_KEY) or {}
        return values.get("delay"), values.get("scaling")

    def type_into(self, box, text):
        """A click into the box (which empties it), then the text typed key by key."""
        self.x.click_at((box.rect.left + box.rect.right) // 2,
                        (box.rect.top + box.rect.bottom) // 2)
        if text:
            self.x.type_text(text)

    def close(self, way):
        window = self.settings_window()
        if way == "OK":
            self.click_button(window)
        elif way == "close box":
            # The right-most button of the caption bar, which lies between the window's top
            # border and its client area.
            frame = window.client.left - window.rect.left
            caption = window.client.top - window.rect.top - frame
            self.x.click_at(window.rect.right - frame - caption // 2,
                            window.rect.top + frame + caption // 2)
        elif way == "Alt+F4":
            self.x.key("alt+F4")
        else:
            raise ValueError(way)

    def test_first_run_writes_the_defaults_before_any_input(self):
        self.start_session()
        process = self.start_program("/c")
        window = self.settings_window()
        # Centred on the screen from the moment it shows: 287 by 211 on 1024 by 768.
        self.assertEqual(window.rect.as_tuple(), (368, 278, 655, 489))
        self.wait_for("the defaults in the registry",
                      lambda: self.stored() == (dword(10), dword(100)))
        self.assertEqual([box.text for box in self.edits()], ["10", "100"])
        self.close("OK")
        self.assert_exits_with(process, 0)
        self.assertEqual(self.stored(), (dword(10), dword(100)))

    def test_stored_values_show_and_are_bounded_when_closed(self):
        # (stored delay, stored scaling, shown, stored after closing without changes)
        cases = [(5, 200, ["5", "200"], (5, 100)),
                 (-5, 50, ["-5", "50"], (3, 50))]
        for delay, scaling, shown, after in cases:
            with self.subTest(delay=delay, scaling=scaling):
                self.start_session()
                self.store_settings(delay=("REG_DWORD", delay & 0xFFFFFFFF), scaling=scaling)
                process = self.open_settings()
                self.wait_for(f"the boxes to show {shown}",
                              lambda: [box.text for box in self.edits()] == shown)
                self.close("OK")
                self.assert_exits_with(process, 0)
                self.assertEqual(self.stored(), tuple(dword(v) for v in after))
            self.doCleanups()

    def test_typed_numbers_are_bounded_and_stored_however_the_window_closes(self):
        # (typed interval, typed scale, way of closing, stored delay and scaling)
        cases = [("5", "80", "OK", (5, 80)),
                 ("2", "120", "close box", (3, 100)),
                 ("61", "49", "Alt+F4", (60, 50)),
                 ("60", "50", "close box", (60, 50)),
                 ("3", "100", "Alt+F4", (3, 100))]
        for interval, scale, way, after in cases:
            with self.subTest(interval=interval, scale=scale, closed_by=way):
                self.start_session()
                process = self.open_settings()
                interval_box, scale_box = self.edits()
                self.type_into(interval_box, interval)
                self.type_into(scale_box, scale)
                self.wait_for(f"the boxes to show {interval} and {scale}",
                              lambda: [box.text for box in self.edits()] == [interval, scale])
                self.close(way)
                self.assert_exits_with(process, 0)
                self.assertEqual(self.stored(), tuple(dword(v) for v in after))
            self.doCleanups()

    def test_a_text_that_is_not_a_number_is_reported_after_the_window_has_gone(self):
        # (typed interval or None for a click into the box alone, typed scale or None to leave
        # it, message, stored delay and scaling); the defaults 10 and 100 are stored at the load.
        cases = [("7", "abc", "'abc' is not a valid integer value.", (7, 100)),
                 ("", None, "'' is not a valid integer value.", (10, 100)),
                 ("42 ", None, "'42 ' is not a valid integer value.", (10, 100))]
        for interval, scale, message, after in cases:
            with self.subTest(interval=interval, scale=scale):
                self.start_session()
                process = self.open_settings()
                interval_box, scale_box = self.edits()
                self.type_into(interval_box, interval)
                if scale is not None:
                    self.type_into(scale_box, scale)
                self.close("OK")
                box = self.wait_for_message_box(TITLE)
                self.assertEqual(self.box_message(box), message)
                self.assertFalse([w for w in self.visible_windows() if w.text == "Settings"],
                                 "the settings window is still shown with the message")
                self.click_button(box)
                self.assert_exits_with(process, 0)
                self.assertEqual(self.stored(), tuple(dword(v) for v in after))
            self.doCleanups()

    def test_a_missing_value_is_reported_as_the_window_opens_and_then_repaired(self):
        self.start_session()
        self.store_settings(delay=7)
        process = self.start_program("/c")
        box = self.wait_for_message_box(TITLE)
        self.assertEqual(self.box_message(box), "Failed to get data for 'scaling'")
        self.click_button(box)
        self.assertEqual([box.text for box in self.edits()], ["7", "100"])
        self.close("OK")
        self.assert_exits_with(process, 0)
        self.assertEqual(self.stored(), (dword(7), dword(100)))


    def test_a_mistyped_delay_is_repaired_and_the_unread_scale_kept_unless_typed(self):
        # (typed scale or None to leave the box as it opened, stored delay and scaling)
        cases = [(None, (10, 70)),
                 ("120", (10, 100))]
        for scale, after in cases:
            with self.subTest(scale=scale):
                self.start_session()
                self.store_settings(delay=("REG_SZ", "7"), scaling=70)
                process = self.start_program("/c")
                box = self.wait_for_message_box(TITLE)
                self.assertEqual(self.box_message(box), "Invalid data type for 'delay'")
                self.click_button(box)
                if scale is not None:
                    self.type_into(self.edits()[1], scale)
                    self.wait_for(f"the scale box to show {scale}",
                                  lambda: self.edits()[1].text == scale)
                self.close("OK")
                self.assert_exits_with(process, 0)
                self.assertEqual(self.stored(), tuple(dword(v) for v in after))
            self.doCleanups()

if __name__ == "__main__":
    unittest.main()
