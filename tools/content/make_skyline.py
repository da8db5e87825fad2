#!/usr/bin/env python3
"""Writes the day and night skylines (assets/prefabs/scenery/Skyline*.json): a sky backdrop and a
row of building silhouettes far down the track; the night one has lit windows."""
import json
import os

# Distances ahead of the runner and the height scale: close enough that the silhouettes rise
# from the end of the road, far enough to stay behind every segment.
z_b, hs = 190.0, 0.5
ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "prefabs", "scenery")
blocks=[(-150,40,55),(-105,30,80),(-70,36,48),(-38,26,95),(-8,34,62),(24,28,110),(55,40,70),(92,32,88),(128,44,58),(165,36,76)]
def part(name, mesh, position, scale, material, children=None):
    n = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material, "castShadows": False,
                         "receiveShadows": False}]}
    if children:
        n["children"] = children
    return n
def save(fname, kids):
    body='{\n  "name": "%s",\n  "children": [\n    %s\n  ]\n}\n'%(fname, ',\n    '.join(json.dumps(c) for c in kids))
    open(os.path.join(ROOT, fname + '.json'), 'w').write(body)
def sky(material):
    # The sky is a sphere round the whole scene (inside the cameras' far plane of 300), so every
    # view, the menu's looking back included, has the gradient behind it.
    return part("Sky", "Sphere", [0, 0, 20], [540, 540, 540], material)
def write(fname,sky_material,bld,lit):
    kids=[sky(sky_material)]
    for i,(x,w,h) in enumerate(blocks):
        h=h*hs
        windows=[part("Windows", "Box", [0, 0.2, -0.51], [0.5, 0.06, 0.02], lit)] if lit else None
        kids.append(part(f"Block{i:02d}", "Box", [x, h/2-10, z_b], [w, h, 6], bld, windows))
    save(fname, kids)
write("SkylineDay","SkyDay","SkylineDay",None)
write("SkylineNight","SkyNight","SkylineNight","SkylineWindowsNight")

# BurrowbyPark: rolling hills with tree crowns and a big top; at night strings of lanterns.
hills=[(-140,90,30),(-60,110,22),(20,80,34),(100,120,26),(170,70,20)]
crowns=[(-120,14),(-95,18),(-30,12),(5,16),(48,20),(75,14),(130,18),(160,12)]
def write_park(fname,sky_material,land,lit):
    kids=[sky(sky_material)]
    kids += [part(f"Hill{i:02d}", "Sphere", [x, -6, z_b], [w, h, 6], land) for i,(x,w,h) in enumerate(hills)]
    kids += [part(f"Crown{i:02d}", "Sphere", [x, s*0.8, z_b-4], [s, s, 4], land) for i,(x,s) in enumerate(crowns)]
    lanterns=[part("Lanterns", "Box", [0, 0.1, -0.6], [0.9, 0.04, 0.02], lit)] if lit else None
    kids.append(part("BigTop", "Capsule", [-5, 8, z_b-6], [34, 26, 4], land, lanterns))
    save(fname, kids)
write_park("SkylineParkDay","SkyParkDay","SkylineParkDay",None)
write_park("SkylineParkNight","SkyParkNight","SkylineParkNight","SkylineWindowsNight")
