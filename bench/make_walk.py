#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the lesson's walk for bench_handover: the pupil's clicks and keys
through the whole lesson with the right answers, at the places the windows'
definitions give, from the lesson's facts (tests/support/lesson.json).

Usage: make_walk.py LESSON_JSON FORMS_DIR OUTPUT
The steps are bench_handover's (see handover.cpp); the three named ones are
timed, each against the same step of the yardstick's walk (bare.walk)."""

import json
import os
import sys
import xml.etree.ElementTree as ET


class Definition:
    def __init__(self, path):
        self.root = ET.parse(path).getroot()
        form = self.root.find("widget")
        self.client_height = int(self.property(form, "ClientHeight"))

    @staticmethod
    def property(widget, name):
        for p in widget.findall("property"):
            if p.get("name") == name:
                return "".join(p.itertext()).strip()
        raise KeyError(name)

    def widget(self, name):
        for w in self.root.iter("widget"):
            if w.get("name") == name:
                return w
        raise KeyError(name)

    def rect(self, name):
        r = self.widget(name).find("property[@name='geometry']/rect")
        return [int(r.find(k).text) for k in ("x", "y", "width", "height")]

    def centre(self, name):
        x, y, w, h = self.rect(name)
        return x + w // 2, y + h // 2

    def items(self, name):
        return ["".join(i.itertext()).strip() for i in self.widget(name).findall("item")]


def main(facts_path, forms, output):
    with open(facts_path, encoding="utf-8") as f:
        facts = json.load(f)
    steps = []

    def click(definition, point, then=""):
        x, y = point
        steps.append(f"click {x} {y} {definition.client_height} {then}".rstrip())

    intro = Definition(os.path.join(forms, "Unit1.ui"))
    steps.append("# The intro: a click on its lesson panel.")
    click(intro, intro.centre("RTFLabel1"), "intro_to_quiz")
    for i, quiz in enumerate(facts["checkBoxQuizzes"]):
        definition = Definition(os.path.join(forms, quiz["unit"] + ".ui"))
        steps.append(f"# {quiz['form']}: its boxes, each on its square, then '>'; Enter on the message.")
        for box in quiz["boxes"]:
            if box["checked"]:
                x, y, _, h = box["place"]
                click(definition, (x + 6, y + h // 2))
        click(definition, definition.centre("Button1"), "next_to_box" if i == 0 else "-")
        steps.append("key Return -")
    comparison = facts["comparisonQuiz"]
    definition = Definition(os.path.join(forms, comparison["unit"] + ".ui"))
    steps.append(f"# {comparison['form']}: each list's word from its drop-down, '>', then Enter on the message.")
    for entry in comparison["lists"]:
        x, y = definition.centre(entry["list"])
        row = definition.items(entry["list"]).index(entry["word"])
        steps.append(f"choose {x} {y} {definition.client_height} {row}")
    click(definition, definition.centre("Button1"), "-")
    steps.append("key Return answer_to_goodbye")
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(steps) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
