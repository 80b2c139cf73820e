"""What editors and readers see: the type stubs name every public name of nuvari and
nuvari.component and every field of the records, and the modules' examples print what they
say."""
import ast
import dataclasses
import doctest
import pathlib

import pytest

import nuvari
from nuvari import component


def stub_names(module):
    tree = ast.parse(pathlib.Path(module.__file__).with_suffix(".pyi").read_text())
    names, fields = set(), {}
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
        if isinstance(node, ast.ClassDef):
            fields[node.name] = [n.target.id for n in node.body if isinstance(n, ast.AnnAssign)]
    return names, fields


def test_the_stubs_name_every_public_name():
    names, _ = stub_names(nuvari)
    assert set(nuvari.__all__) <= names
    names, _ = stub_names(component)
    assert set(component.__all__) | set(component.MEMBERS) | set(component.PROPERTIES) <= names


def test_the_stubs_give_each_record_its_fields_in_order():
    _, fields = stub_names(nuvari)
    for record in (nuvari.Place, nuvari.Star, nuvari.Event, nuvari.BodyDay, nuvari.Day,
                   nuvari.Position, nuvari.Positions, nuvari.MoonPhase, nuvari.Season,
                   nuvari.Phenomenon):
        assert fields[record.__name__] == [f.name for f in dataclasses.fields(record)], record


@pytest.mark.parametrize("module", [nuvari, component], ids=["nuvari", "component"])
def test_the_modules_examples_print_what_they_say(module, registered):
    finder = doctest.DocTestFinder(recurse=False)
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    for test in finder.find(module):
        runner.run(test)
    result = runner.summarize(verbose=False)
    assert result.attempted > 0 and result.failed == 0
