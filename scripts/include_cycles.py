#!/usr/bin/env python3
"""Rooms that include each other. A room is a header and its source (window/tform1.h and
window/tform1.cpp); a room includes another when either of its files includes that room's
header. Prints every set of rooms that reach one another through their includes, with one
circle of includes through them, and fails when there is any.

Usage: include_cycles.py FILE...   (the C and C++ files of the tree, by their paths from its top)
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def room(path):
    path = path[:-3] if path.endswith(".in") else path
    return os.path.splitext(path)[0]


def includes(files):
    """Each room's set of the rooms it includes, itself left out."""
    graph = {}
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as file:
            text = file.read()
        own = room(path)
        graph.setdefault(own, set()).update(
            room(header) for header in INCLUDE.findall(text) if room(header) != own)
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
