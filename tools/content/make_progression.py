#!/usr/bin/env python3
"""Writes the progression content of Lanes: both worlds' challenge ladders, the characters, their
models (through characters.py) and their roster, and the challenge icon sprites.

    python3 tools/content/make_progression.py            # rewrite the files under assets/
    python3 tools/content/make_progression.py --check    # exit 1 when a file differs from its recipe

Standard library only; the output is byte-identical from run to run (fixed seed, fixed order).
"""

import argparse
import json
import random
import sys
from pathlib import Path

import characters

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

# Real groups per ladder; one placeholder group follows them (see PLACEHOLDER).
RANKS = 40
SEED = 20240611

# attribute: (single-run template, multi-run template, single-run base, multi-run base, growth per rank)
# Targets grow linearly with rank: base * (1 + growth * (rank - 1)), rounded to a friendly number.
GENERIC = {
    "Distance": ("Run {target}m in one run", "Run {target}m in total", 500, 2500, 0.12),
    "Score": ("Score {target} points in one run", "Score {target} points in total", 1000, 5000, 0.15),
    "Jump": ("Jump {target} times in one run", "Jump {target} times", 6, 40, 0.10),
    "Boost": ("Grab {target} soda boosts in one run", "Grab {target} soda boosts", 1, 4, 0.06),
    "SlideUnderObstacle": ("Slide under {target} barriers in one run", "Slide under {target} barriers", 3, 15, 0.10),
    "DistanceRaisedGround": ("Run {target}m on raised ground in one run", "Run {target}m on raised ground in total",
                             50, 250, 0.12),
    "CollectCoin": ("Collect {target} coins in one run", "Collect {target} coins", 50, 250, 0.12),
    "Bounce": ("Bounce off {target} walls in one run", "Bounce off {target} walls", 2, 10, 0.08),
    "DistanceSlide_NA": ("Slide {target}m in one run", "Slide {target}m in total", 20, 100, 0.10),
}

# What each world's track offers (the zones of the two worlds carry these pieces and pickups).
WORLD = {
    "Glimmerton": {
        "JumpOntoVan": ("Land on {target} vans in one run", "Land on {target} vans", 2, 8, 0.08),
        "JumpOntoBus": ("Land on {target} buses in one run", "Land on {target} buses", 2, 8, 0.08),
        "JumpOntoShoppingTrolley": ("Jump onto {target} shopping trolleys in one run",
                                    "Jump onto {target} shopping trolleys", 2, 8, 0.08),
        "CollectCandy": ("Collect {target} candies in one run", "Collect {target} candies", 5, 50, 0.12),
        "CollectBalloon": ("Pop {target} balloons in one run", "Pop {target} balloons", 5, 25, 0.10),
        "CollectLeafPile": ("Dive through {target} leaf piles in one run", "Dive through {target} leaf piles",
                            3, 15, 0.10),
    },
    "BurrowbyPark": {
        "JumpOntoGolfCart": ("Land on {target} golf carts in one run", "Land on {target} golf carts", 2, 8, 0.08),
        "JumpOverBumperCar": ("Jump over {target} bumper cars in one run", "Jump over {target} bumper cars",
                              2, 8, 0.08),
        "JumpOverGiftTable": ("Jump over {target} gift tables in one run", "Jump over {target} gift tables",
                              2, 8, 0.08),
        "JumpOntoDanceFloor": ("Jump onto {target} dance floors in one run", "Jump onto {target} dance floors",
                               1, 5, 0.06),
        "JumpOverDancingTrinklet": ("Jump over {target} dancing trinklets in one run",
                                    "Jump over {target} dancing trinklets", 2, 8, 0.08),
        "CollectMusicNote": ("Catch {target} music notes in one run", "Catch {target} music notes", 10, 50, 0.12),
        "CollectPartyHat": ("Collect {target} party hats in one run", "Collect {target} party hats", 5, 25, 0.10),
        "PopPartyBalloon": ("Pop {target} party balloons in one run", "Pop {target} party balloons", 5, 25, 0.10),
        "SlideUnderCakeTable": ("Slide under {target} cake tables in one run", "Slide under {target} cake tables",
                                2, 8, 0.08),
        "RunThroughBanner": ("Run through {target} party banners in one run", "Run through {target} party banners",
                             2, 8, 0.08),
        "JumpOnSpeaker": ("Jump on {target} speakers in one run", "Jump on {target} speakers", 2, 8, 0.08),
        "TouchDiscoBall": ("Touch {target} disco balls in one run", "Touch {target} disco balls", 3, 15, 0.10),
        "CollectConfettiPile": ("Dive through {target} confetti piles in one run",
                                "Dive through {target} confetti piles", 3, 15, 0.10),
    },
}

# The first group of each world, easy and on the world's theme: (attribute, context).
FIRST_GROUP = {
    "Glimmerton": [("Jump", "SingleRun"), ("CollectCoin", "MultipleRuns"), ("CollectCandy", "SingleRun")],
    "BurrowbyPark": [("CollectMusicNote", "SingleRun"), ("Jump", "MultipleRuns"), ("JumpOntoDanceFloor", "SingleRun")],
}

# A ladder ends on three challenges that nothing counts: the player sees "coming soon" instead of a
# group that could rank up past the ladder. The game never ranks up out of a ladder's last group.
PLACEHOLDER = {"challengeDesc": "More challenges coming soon", "context": "MultipleRuns",
               "attribute": "ComingSoon", "targetValue": 1}
PLACEHOLDER_REWARD = 2500

# Every attribute something counts in a run; the ladders together must ask for each of them.
COUNTABLE = set(GENERIC) | set(WORLD["Glimmerton"]) | set(WORLD["BurrowbyPark"])

# identifier, display name, price in coins, challenge rank from which it is offered
CHARACTERS = [
    ("pip", "Pip", 0, 0),
    ("juniper", "Juniper", 2500, 0),
    ("bramble", "Bramble", 7500, 5),
    ("saffron", "Saffron", 15000, 12),
    ("ottoline", "Ottoline", 30000, 25),
    ("zephyr", "Zephyr", 50000, 40),
]
DEFAULT_CHARACTER = "pip"

BURROWBY_PARK_COIN_COST = 5000

# Sprite names the challenge records show (one per attribute; several attributes share the candy).
CHALLENGE_ICONS = [
    "Challenge_IconDistance", "Challenge_IconScore", "Challenge_IconJump", "Challenge_IconBoost",
    "Challenge_IconSlide", "Challenge_IconVanJump", "Challenge_IconNearMiss", "Challenge_IconRaisedGround",
    "Challenge_IconShoppingTrolleyJump", "Challenge_IconCandy", "Challenge_IconCoins", "Challenge_IconLeafPile",
    "Challenge_IconGifts", "Challenge_IconBalloons", "Challenge_IconBusJump", "Challenge_BounceObject",
    "Challenge_IconGolfCartJump", "Challenge_JumpBumperCar", "Challenge_GiftTableJump", "Challenge_DiscoJump",
    "Challenge_JumpDancingTrinklet", "Challenge_MusicNote", "Challenge_PartyHat", "Challenge_PartyBalloon",
    "Challenge_JumpCakeTable", "Challenge_PartyBanner", "Challenge_JumpSpeaker", "Challenge_DiscoBall",
    "Challenge_CollectConfetti", "Challenge_IconQuestionMark",
]
ICON_SIZE = [128, 128]


def friendly(value):
    """Rounds a target to a number a player reads easily (12, 45, 350, 2,500)."""
    if value < 20:
        step = 1
    elif value < 100:
        step = 5
    elif value < 1000:
        step = 25
    elif value < 10000:
        step = 100
    else:
        step = 500
    return max(1, int(round(value / step)) * step)


def target(recipe, context, rank):
    single, multi = recipe[2], recipe[3]
    base = single if context == "SingleRun" else multi
    return friendly(base * (1.0 + recipe[4] * (rank - 1)))


def challenge(recipes, attribute, context, rank):
    recipe = recipes[attribute]
    template = recipe[0] if context == "SingleRun" else recipe[1]
    return {"challengeDesc": template, "context": context, "attribute": attribute,
            "targetValue": target(recipe, context, rank)}


def reward(rank):
    return 250 + 50 * (rank - 1)


def ladder(world, rng):
    recipes = dict(GENERIC)
    recipes.update(WORLD[world])
    themed = sorted(WORLD[world])
    generic = sorted(GENERIC)
    # Every themed attribute and every generic one comes up in turn before any repeats.
    themed_queue, generic_queue = [], []

    def take(queue, pool, avoid):
        if not queue:
            queue.extend(rng.sample(pool, len(pool)))
        for i, attribute in enumerate(queue):
            if attribute not in avoid:
                return queue.pop(i)
        return queue.pop(0)

    groups = []
    previous = set()
    for rank in range(1, RANKS + 1):
        if rank == 1:
            picks = FIRST_GROUP[world]
        else:
            a = take(themed_queue, themed, previous)
            b = take(generic_queue, generic, previous | {a})
            c = take(themed_queue if rank % 2 else generic_queue, themed if rank % 2 else generic,
                     previous | {a, b})
            # From rank 3 on each group mixes contexts: one of the three adds up over runs.
            multi = rng.randrange(3) if rank >= 3 else -1
            picks = [(attr, "MultipleRuns" if i == multi else "SingleRun") for i, attr in enumerate((a, b, c))]
        group = {f"challenge{i + 1}": challenge(recipes, attr, ctx, rank) for i, (attr, ctx) in enumerate(picks)}
        group["coinReward"] = reward(rank) if rank > 1 else 500
        groups.append(group)
        previous = {attr for attr, _ in picks}
    groups.append({"challenge1": PLACEHOLDER, "challenge2": PLACEHOLDER, "challenge3": PLACEHOLDER,
                   "coinReward": PLACEHOLDER_REWARD})
    return {"groups": groups}


def check_ladders(ladders):
    asked = set()
    for world, data in ladders.items():
        for rank, group in enumerate(data["groups"][:-1], start=1):
            attrs = [group[f"challenge{i}"]["attribute"] for i in (1, 2, 3)]
            if len(set(attrs)) != 3:
                raise SystemExit(f"{world} rank {rank}: an attribute repeats within the group: {attrs}")
            asked.update(attrs)
    missing = COUNTABLE - asked
    if missing:
        raise SystemExit(f"no ladder asks for: {sorted(missing)}")


def dump(data):
    return json.dumps(data, indent=2, ensure_ascii=False) + "\n"


def files():
    rng = random.Random(SEED)
    out = {}
    ladders = {world: ladder(world, rng) for world in ("Glimmerton", "BurrowbyPark")}
    check_ladders(ladders)
    for world, data in ladders.items():
        out[f"data/ChallengeLadder_{world}.json"] = dump(data)
    for identifier, name, cost, level in CHARACTERS:
        out[f"data/Character_{name}.json"] = dump({
            "characterName": name,
            "identifier": identifier,
            "icon": f"CharacterIcon_{name}",
            "characterTemplate": f"characters/{name}",
            "cost": cost,
            "crashEffect": "CrashEffect",
            "sideswipeEffect": "SideswipeEffect",
            "landEffect": "LandEffect",
            "dodgeEffect": "DodgeEffect",
            "slamEffect": "SlamEffect",
            "minChallengeLevel": level,
        })
        out[f"sprites/CharacterIcon_{name}.json"] = dump({"size": [256, 256]})
    out.update(characters.files())
    out["data/CharacterRoster.json"] = dump({
        "characters": [f"Character_{name}" for _, name, _, _ in CHARACTERS],
        "defaultCharacterIdentifier": DEFAULT_CHARACTER,
        "burrowbyParkCoinCost": BURROWBY_PARK_COIN_COST,
    })
    for icon in CHALLENGE_ICONS:
        out[f"sprites/{icon}.json"] = dump({"size": ICON_SIZE})
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--assets", type=Path, default=ASSETS, help="asset folder (default: the repository's)")
    args = parser.parse_args()
    stale = []
    for relative, text in files().items():
        path = args.assets / relative
        if args.check:
            if not path.is_file() or path.read_text(encoding="utf-8") != text:
                stale.append(relative)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        if not path.is_file() or path.read_text(encoding="utf-8") != text:
            path.write_text(text, encoding="utf-8")
    if stale:
        print("out of date (rerun tools/content/make_progression.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
