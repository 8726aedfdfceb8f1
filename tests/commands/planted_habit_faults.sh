#!/usr/bin/env bash
# scripts/check-habits guards itself: it passes on the tree as it is and fails on a formatting
# fault and on a clang-tidy finding planted in it, naming the file and the check. It runs in a
# scratch copy of the tree, a repository of its own in which only a few files are the
# project's, so that the checks look at those alone (the rest stays there for the build to be
# configured): one source of the calculation core, its header, a script and a Python file. The
# faults are planted there one at a time, never in this tree. The format and the clang-tidy
# findings are those of clang 14: with another clang, check-habits skips them, and so does this.
# Usage: tests/commands/planted_habit_faults.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

clang_version=$(clang-format --version | sed -n 's/.* version \([0-9]*\)\..*/\1/p')
if [ "$clang_version" != 14 ]; then
    echo "skipped: check-habits checks the format and clang-tidy with clang 14 only, this is" \
        "clang $clang_version"
    exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
copy=$scratch/src
mkdir "$copy"
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy"
checked=(calc/failure.cpp calc/failure.h scripts/check-habits tests/fuzz/make_limit_seeds.py)
(
    cd "$copy"
    git init -q .
    # Every file left out but those checked: nothing of them is committed, and every other one
    # is ignored.
    printf '%s\n' '*' '!*/' "${checked[@]/#/!/}" >.git/info/exclude
)
[ "$(cd "$copy" && git ls-files --others --exclude-standard | sort)" = \
    "$(printf '%s\n' "${checked[@]}" | sort)" ] || {
    echo "FAIL: the copy's repository holds other files than ${checked[*]}" >&2
    exit 1
}

# habits NAME: runs check-habits in the copy; its output goes to $scratch/NAME.log.
habits() {
    (cd "$copy" && scripts/check-habits) >"$scratch/$1.log" 2>&1
}
fail() {
    echo "FAIL: $1" >&2
    sed 's/^/    /' "$scratch/$2.log" >&2
    exit 1
}

habits unchanged || fail "check-habits fails on the tree as it is" unchanged
echo "ok: check-habits passes on the tree as it is"

pristine=$(cat "$copy/calc/failure.cpp")
# plant NAME OLD NEW SAID OTHER: replaces OLD, which must be there, by NEW in the copy's
# calc/failure.cpp; check-habits must then fail, saying SAID (a regular expression) and not
# OTHER, what the other check would say: each fault is one check's alone. The file is then put
# back.
plant() {
    local name=$1 old=$2 new=$3 said=$4 other=$5
    [[ $pristine == *"$old"* ]] || {
        echo "FAIL: $name: calc/failure.cpp no longer holds \"$old\"; update the fault" >&2
        exit 1
    }
    printf '%s\n' "${pristine/"$old"/"$new"}" >"$copy/calc/failure.cpp"
    ! habits "$name" || fail "check-habits passes with $name planted" "$name"
    grep -Eq "$said" "$scratch/$name.log" || fail "check-habits did not say \"$said\"" "$name"
    ! grep -Eq "$other" "$scratch/$name.log" || fail "not $name alone: \"$other\"" "$name"
    printf '%s\n' "$pristine" >"$copy/calc/failure.cpp"
    echo "ok: check-habits fails on $name: $(grep -Em1 "$said" "$scratch/$name.log")"
}
format='calc/failure\.cpp:.*clang-format-violations' tidy='calc/failure\.cpp:.*\[modernize-use-nullptr'
plant "a formatting fault" "namespace kelmora {" "namespace  kelmora {" "$format" "$tidy"
plant "a clang-tidy finding" "Failure divisionByZero() {" "bool isNone(const Failure* failure) {
    return failure == 0;
}

Failure divisionByZero() {" "$tidy" "$format"
echo "PASS: check-habits fails on each planted fault"
