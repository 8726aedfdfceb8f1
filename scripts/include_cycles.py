#!/usr/bin/env python3
"""Rooms that include each other. A room is a header and its source (window/tform1.h and
window/tform1.cpp), and the platform files that the build picks for it: a source named for
the header and a suffix (window/kernel/decimal_separator_windows.cpp, heap_trim_glibc.cpp)
that has no header of its own. A room includes another when any of its files includes that
room's header. Prints every set of rooms that reach one another through their includes, with
one circle of includes through them, and fails when there is any.

Usage: include_cycles.py FILE...   (the C and C++ files of the tree, by their paths from its top)
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


HEADERS = (".h", ".h.in")


def stem(path):
    path = path[:-3] if path.endswith(".in") else path
    return os.path.splitext(path)[0]


def rooms(files):
    """The room of each file: its stem, or for a platform file (a source without a header of
    its own, named for a header and a suffix) that header's stem."""
    headers = {stem(path) for path in files if path.endswith(HEADERS)}
    found = {}
    for path in files:
        own = stem(path)
        base, _, suffix = own.rpartition("_")
        platform = not path.endswith(HEADERS) and own not in headers and suffix
        found[path] = base if platform and base in headers else own
    return found


def includes(files):
    """Each room's set of the rooms it includes, itself left out."""
    graph = {}
    for path, own in rooms(files).items():
        with open(path, encoding="utf-8", errors="replace") as file:
            text = file.read()
        graph.setdefault(own, set()).update(
            stem(header) for header in INCLUDE.findall(text) if stem(header) != own)
    return graph


def strongly_connected(graph):
    """Tarjan's algorithm, without recursion: the sets of rooms that reach one another."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is None:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    members = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        members.append(member)
                        if member == node:
                            break
                    if len(members) > 1:
                        found.append(sorted(members))
            elif child not in index:
                index[child] = low[child] = len(index)
                stack.append(child)
                on_stack.add(child)
                work.append((child, iter(sorted(graph.get(child, ())))))
            elif child in on_stack:
                low[node] = min(low[node], index[child])
    return found


def circle(graph, members):
    """A path of includes from the first member back to itself, within the members."""
    start, inside = members[0], set(members)
    paths, seen = [[start]], {start}
    while paths:
        path = paths.pop(0)
        for child in sorted(graph.get(path[-1], ())):
            if child == start:
                return path + [start]
            if child in inside and child not in seen:
                seen.add(child)
                paths.append(path + [child])
    return members


def main(files):
    graph = includes(files)
    cycles = strongly_connected(graph)
    for members in cycles:
        print("rooms that include each other: " + " -> ".join(circle(graph, members)))
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
