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

# attribute: (single-run description, multi-run description)
GENERIC = {
    "Distance": ("Run {target}m in one run", "Run {target}m in total"),
    "Score": ("Score {target} points in one run", "Score {target} points in total"),
    "Jump": ("Jump {target} times in one run", "Jump {target} times"),
    "Boost": ("Grab {target} soda boosts in one run", "Grab {target} soda boosts"),
    "SlideUnderObstacle": ("Slide under {target} barriers in one run", "Slide under {target} barriers"),
    "DistanceRaisedGround": ("Run {target}m on raised ground in one run", "Run {target}m on raised ground in total"),
    "CollectCoin": ("Collect {target} coins in one run", "Collect {target} coins"),
    "Bounce": ("Bounce off {target} walls in one run", "Bounce off {target} walls"),
    "DistanceSlide_NA": ("Slide {target}m in one run", "Slide {target}m in total"),
}

# What each world's track is themed on (the zones of the two worlds carry these pieces and pickups).
WORLD = {
    "Glimmerton": {
        "JumpOntoVan": ("Land on {target} vans in one run", "Land on {target} vans"),
        "JumpOntoBus": ("Land on {target} buses in one run", "Land on {target} buses"),
        "JumpOntoShoppingTrolley": ("Jump onto {target} shopping trolleys in one run",
                                    "Jump onto {target} shopping trolleys"),
        "CollectCandy": ("Collect {target} candies in one run", "Collect {target} candies"),
        "CollectBalloon": ("Pop {target} balloons in one run", "Pop {target} balloons"),
        "CollectLeafPile": ("Dive through {target} leaf piles in one run", "Dive through {target} leaf piles"),
    },
    "BurrowbyPark": {
        "JumpOntoGolfCart": ("Land on {target} golf carts in one run", "Land on {target} golf carts"),
        "JumpOverBumperCar": ("Jump over {target} bumper cars in one run", "Jump over {target} bumper cars"),
        "JumpOverGiftTable": ("Jump over {target} gift tables in one run", "Jump over {target} gift tables"),
        "JumpOntoDanceFloor": ("Jump onto {target} dance floors in one run", "Jump onto {target} dance floors"),
        "JumpOverDancingTrinklet": ("Jump over {target} dancing trinklets in one run",
                                    "Jump over {target} dancing trinklets"),
        "CollectMusicNote": ("Catch {target} music notes in one run", "Catch {target} music notes"),
        "CollectPartyHat": ("Collect {target} party hats in one run", "Collect {target} party hats"),
        "PopPartyBalloon": ("Pop {target} party balloons in one run", "Pop {target} party balloons"),
        "SlideUnderCakeTable": ("Slide under {target} cake tables in one run", "Slide under {target} cake tables"),
        "RunThroughBanner": ("Run through {target} party banners in one run", "Run through {target} party banners"),
        "JumpOnSpeaker": ("Jump on {target} speakers in one run", "Jump on {target} speakers"),
        "TouchDiscoBall": ("Touch {target} disco balls in one run", "Touch {target} disco balls"),
        "CollectConfettiPile": ("Dive through {target} confetti piles in one run",
                                "Dive through {target} confetti piles"),
    },
}

# A target of one reads in the singular: attribute: (single-run description, multi-run description).
ONE = {
    "Jump": ("Jump once in one run", "Jump once"),
    "Boost": ("Grab a soda boost in one run", "Grab a soda boost"),
    "SlideUnderObstacle": ("Slide under a barrier in one run", "Slide under a barrier"),
    "CollectCoin": ("Collect a coin in one run", "Collect a coin"),
    "Bounce": ("Bounce off a wall in one run", "Bounce off a wall"),
    "JumpOntoVan": ("Land on a van in one run", "Land on a van"),
    "JumpOntoBus": ("Land on a bus in one run", "Land on a bus"),
    "JumpOntoShoppingTrolley": ("Jump onto a shopping trolley in one run", "Jump onto a shopping trolley"),
    "CollectCandy": ("Collect a candy in one run", "Collect a candy"),
    "CollectBalloon": ("Pop a balloon in one run", "Pop a balloon"),
    "CollectLeafPile": ("Dive through a leaf pile in one run", "Dive through a leaf pile"),
    "JumpOntoGolfCart": ("Land on a golf cart in one run", "Land on a golf cart"),
    "JumpOverBumperCar": ("Jump over a bumper car in one run", "Jump over a bumper car"),
    "JumpOverGiftTable": ("Jump over a gift table in one run", "Jump over a gift table"),
    "JumpOntoDanceFloor": ("Jump onto a dance floor in one run", "Jump onto a dance floor"),
    "JumpOverDancingTrinklet": ("Jump over a dancing trinklet in one run", "Jump over a dancing trinklet"),
    "CollectMusicNote": ("Catch a music note in one run", "Catch a music note"),
    "CollectPartyHat": ("Collect a party hat in one run", "Collect a party hat"),
    "PopPartyBalloon": ("Pop a party balloon in one run", "Pop a party balloon"),
    "SlideUnderCakeTable": ("Slide under a cake table in one run", "Slide under a cake table"),
    "RunThroughBanner": ("Run through a party banner in one run", "Run through a party banner"),
    "JumpOnSpeaker": ("Jump on a speaker in one run", "Jump on a speaker"),
    "TouchDiscoBall": ("Touch a disco ball in one run", "Touch a disco ball"),
    "CollectConfettiPile": ("Dive through a confetti pile in one run", "Dive through a confetti pile"),
}

# The first group of each world, easy and on the world's theme: (attribute, context).
FIRST_GROUP = {
    "Glimmerton": [("Jump", "SingleRun"), ("CollectCoin", "MultipleRuns"), ("CollectLeafPile", "SingleRun")],
    "BurrowbyPark": [("CollectPartyHat", "SingleRun"), ("Jump", "MultipleRuns"), ("TouchDiscoBall", "SingleRun")],
}

# What runs offer: per world and phase ("day" before the party look of overall rank 40, "party"
# from it), the mean of every run event per run and the count that a share of runs reached, as the
# good pilot plays (written by `tools/simulate_progression.py --measure`). Every target is set from it.
PROFILE = Path(__file__).resolve().parent / "pilot_profile.json"
# A single-run challenge of rank r is reached in this share of the runs; it falls from the first
# rank to the last (geometrically).
SINGLE_CHANCE = (0.75, 0.2)
# A multiple-run challenge of rank r adds up over about this many runs; it grows by the same step
# every rank, so totals grow smoothly.
MULTI_RUNS = (2.0, 1.35)
# A single-run target of at least this much, a total of at least one: below that the event is too
# rare in the world to ask for at that rank.
MIN_SINGLE = 1
# A pilot that keeps both ladders level stands at overall rank 2r - 1 at rank r of a world: from
# this rank on a world's runs may already be party runs, so the lower of the two phases counts.
PARTY_FROM_RANK = 19

# A ladder ends on three challenges that nothing counts: the player sees "coming soon" instead of a
# group that could rank up past the ladder. The game never ranks up out of a ladder's last group.
PLACEHOLDER = {"challengeDesc": "More challenges coming soon", "context": "MultipleRuns",
               "attribute": "ComingSoon", "targetValue": 1}
PLACEHOLDER_REWARD = 2500

# Every attribute something counts in a run; the ladders together should ask for each of them.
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


def friendly(value, down=False):
    """Rounds a target to a number a player reads easily (12, 45, 350, 2,500); `down` never rounds up."""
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
    steps = int(value // step) if down else int(round(value / step))
    return max(1, steps * step)


class Offer:
    """What a world's runs offer at a rank, read from the pilot profile."""

    def __init__(self, profile, world):
        self.day = [profile[world]["day"]]
        self.both = list(profile[world].values())

    def phases(self, rank):
        return self.both if rank >= PARTY_FROM_RANK else self.day

    def mean(self, attribute, rank):
        return min(phase["events"].get(attribute, {}).get("mean", 0.0) for phase in self.phases(rank))

    def reached(self, attribute, chance, rank):
        """The count that at least `chance` of the runs reached (the next recorded share up)."""
        counts = []
        for phase in self.phases(rank):
            shares = phase["events"].get(attribute, {}).get("reached", {})
            above = sorted(int(share) for share in shares if int(share) >= chance * 100.0)
            counts.append(shares[str(above[0])] if above else 0)
        return min(counts)


def single_chance(rank):
    first, last = SINGLE_CHANCE
    return first * (last / first) ** ((rank - 1) / (RANKS - 1))


def multi_runs(rank):
    first, step = MULTI_RUNS
    return first + step * (rank - 1)


def target(offer, attribute, context, rank):
    """The target of `attribute` at `rank`, or None when the world offers too little of it there."""
    if context == "SingleRun":
        reach = offer.reached(attribute, single_chance(rank), rank)
        return friendly(reach, down=True) if reach >= MIN_SINGLE else None
    total = offer.mean(attribute, rank) * multi_runs(rank)
    return friendly(total) if total >= 1.0 else None


def challenge(recipes, attribute, context, value):
    forms = ONE[attribute] if value == 1 and attribute in ONE else recipes[attribute]
    template = forms[0] if context == "SingleRun" else forms[1]
    return {"challengeDesc": template, "context": context, "attribute": attribute, "targetValue": value}


def reward(rank):
    return 250 + 50 * (rank - 1)


def ladder(world, rng, offer):
    recipes = dict(GENERIC)
    recipes.update(WORLD[world])
    # The other world's pieces, where this world has them too, come last.
    foreign = sorted(a for other, themes in WORLD.items() if other != world for a in themes)
    for other, themes in WORLD.items():
        recipes.update(themes if other != world else {})
    recipes.update(WORLD[world])
    themed = sorted(WORLD[world])
    generic = sorted(GENERIC)
    # Every themed attribute and every generic one comes up in turn before any repeats; one the
    # world offers too little of at this rank waits in its queue for a later rank.
    themed_queue, generic_queue, foreign_queue = [], [], []
    # Targets never fall along a ladder.
    last = {}

    def usable(attribute, context, rank):
        value = target(offer, attribute, context, rank)
        return value is not None and value >= last.get((attribute, context), 0)

    def take(queue, pool, avoid, context, rank):
        for _ in range(2):
            for i, attribute in enumerate(queue):
                if attribute not in avoid and usable(attribute, context, rank):
                    return queue.pop(i)
            queue.extend(rng.sample(pool, len(pool)))
        return None

    groups = []
    previous = set()
    for rank in range(1, RANKS + 1):
        if rank == 1:
            picks = FIRST_GROUP[world]
        else:
            # From rank 3 on each group mixes contexts: one of the three adds up over runs.
            multi = rng.randrange(3) if rank >= 3 else -1
            contexts = ["MultipleRuns" if i == multi else "SingleRun" for i in range(3)]
            picks, taken = [], set()
            for i, context in enumerate(contexts):
                themed_slot = i == 0 or (i == 2 and rank % 2)
                first = (themed_queue, themed) if themed_slot else (generic_queue, generic)
                second = (generic_queue, generic) if themed_slot else (themed_queue, themed)
                avoid = previous | taken
                attribute = (take(*first, avoid, context, rank) or take(*second, avoid, context, rank) or
                             take(foreign_queue, foreign, avoid, context, rank))
                if attribute is None:
                    raise SystemExit(f"{world} rank {rank}: the world offers nothing more to ask for "
                                     f"({context}); measure again (tools/simulate_progression.py --measure)")
                picks.append((attribute, context))
                taken.add(attribute)
        group = {}
        for i, (attribute, context) in enumerate(picks):
            value = target(offer, attribute, context, rank)
            if value is None:
                raise SystemExit(f"{world} rank {rank}: the first group's {attribute} is too rare in the world")
            group[f"challenge{i + 1}"] = challenge(recipes, attribute, context, value)
            last[(attribute, context)] = value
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
        # Not an error: a piece that the pilot meets too rarely would stall a ladder.
        print("no ladder asks for (too rare in every world's runs):", ", ".join(sorted(missing)), file=sys.stderr)


def dump(data):
    return json.dumps(data, indent=2, ensure_ascii=False) + "\n"


def files():
    rng = random.Random(SEED)
    out = {}
    profile = json.loads(PROFILE.read_text(encoding="utf-8"))
    ladders = {world: ladder(world, rng, Offer(profile, world)) for world in ("Glimmerton", "BurrowbyPark")}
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
