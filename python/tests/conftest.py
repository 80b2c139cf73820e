"""The package's tests. ctest runs them against the build tree (PYTHONPATH=<build>/python) with
NUVARI_BUILD_DIR set, from which the component's tests take the server, regcomponent and
autocall; by hand:

    NUVARI_BUILD_DIR=build/dev PYTHONPATH=build/dev/python /usr/bin/python3 -m pytest python/tests

Against an installation (scripts/check-packages.sh), COMPONENT_REGISTRY names the store where
the installed server is registered and NUVARI_AUTOCALL the installed autocall.
"""
import os
import pathlib
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]


def build_dir():
    value = os.environ.get("NUVARI_BUILD_DIR")
    return pathlib.Path(value).resolve() if value else None


@pytest.fixture(scope="session")
def source_dir():
    return SOURCE_DIR


@pytest.fixture(scope="session")
def registered(tmp_path_factory):
    """The built server registered in a store of the session's own (unless the environment
    names a store already)."""
    build = build_dir()
    if "COMPONENT_REGISTRY" not in os.environ:
        if build is None:
            pytest.fail("set NUVARI_BUILD_DIR to the build tree, or COMPONENT_REGISTRY to a store "
                        "where the server is registered")
        store = tmp_path_factory.mktemp("store")
        os.environ["COMPONENT_REGISTRY"] = str(store / "registry")
        os.environ["COMPONENT_SYSTEM_REGISTRY"] = str(store / "system-registry")
        subprocess.run([str(build / "bin" / "regcomponent"), str(build / "lib" / "libnuvari.so")],
                       check=True, capture_output=True)
    return True


@pytest.fixture(scope="session")
def autocall(registered):
    if "NUVARI_AUTOCALL" in os.environ:
        return os.environ["NUVARI_AUTOCALL"]
    build = build_dir()
    if build is None:
        pytest.fail("set NUVARI_BUILD_DIR to the build tree, whose bin/autocall the tests compare "
                    "with, or NUVARI_AUTOCALL to an autocall")
    return str(build / "bin" / "autocall")
