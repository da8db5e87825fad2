#!/usr/bin/env python3
"""Writes the day and night skylines (assets/prefabs/scenery/Skyline*.json): a sky backdrop and a
row of building silhouettes far down the track; the night one has lit windows."""
import json
import os

# Distances ahead of the runner and the height scale: close enough that the silhouettes rise
# from the end of the road, far enough to stay behind every segment.
z_sky, z_b, hs = 200.0, 190.0, 0.5
ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "prefabs", "scenery")
blocks=[(-150,40,55),(-105,30,80),(-70,36,48),(-38,26,95),(-8,34,62),(24,28,110),(55,40,70),(92,32,88),(128,44,58),(165,36,76)]
def write(fname,sky,bld,lit):
    # The sky is a sphere round the whole scene (inside the cameras' far plane of 300), so every
    # view, the menu's looking back included, has the gradient behind it.
    kids=[{"name":"Sky","position":[0,0,20],"scale":[540,540,540],
           "components":[{"type":"MeshRenderer","mesh":"Sphere","material":sky,"castShadows":False,"receiveShadows":False}]}]
    for i,(x,w,h) in enumerate(blocks):
        h=h*hs
        b={"name":f"Block{i:02d}","position":[x,h/2-10,z_b],"scale":[w,h,6],
           "components":[{"type":"MeshRenderer","mesh":"Box","material":bld,"castShadows":False,"receiveShadows":False}]}
        if lit:
            b["children"]=[{"name":"Windows","position":[0,0.2,-0.51],"scale":[0.5,0.06,0.02],
                "components":[{"type":"MeshRenderer","mesh":"Box","material":lit,"castShadows":False,"receiveShadows":False}]}]
        kids.append(b)
    body='{\n  "name": "%s",\n  "children": [\n    %s\n  ]\n}\n'%(fname, ',\n    '.join(json.dumps(c) for c in kids))
    open(os.path.join(ROOT, fname + '.json'), 'w').write(body)
write("SkylineDay","SkyDay","SkylineDay",None)
write("SkylineNight","SkyNight","SkylineNight","SkylineWindowsNight")

# BurrowbyPark: rolling hills with tree crowns and a big top; at night strings of lanterns.
hills=[(-140,90,30),(-60,110,22),(20,80,34),(100,120,26),(170,70,20)]
crowns=[(-120,14),(-95,18),(-30,12),(5,16),(48,20),(75,14),(130,18),(160,12)]
def write_park(fname,sky,land,lit):
    kids=[{"name":"Sky","position":[0,60,z_sky],"scale":[800,300,2],
           "components":[{"type":"MeshRenderer","mesh":"Box","material":sky,"castShadows":False,"receiveShadows":False}]}]
    for i,(x,w,h) in enumerate(hills):
        kids.append({"name":f"Hill{i:02d}","position":[x,-6,z_b],"scale":[w,h,6],
                     "components":[{"type":"MeshRenderer","mesh":"Sphere","material":land,"castShadows":False,"receiveShadows":False}]})
    for i,(x,s) in enumerate(crowns):
        kids.append({"name":f"Crown{i:02d}","position":[x,s*0.8,z_b-4],"scale":[s,s,4],
                     "components":[{"type":"MeshRenderer","mesh":"Sphere","material":land,"castShadows":False,"receiveShadows":False}]})
    top={"name":"BigTop","position":[-5,8,z_b-6],"scale":[34,26,4],
         "components":[{"type":"MeshRenderer","mesh":"Capsule","material":land,"castShadows":False,"receiveShadows":False}]}
    if lit:
        top["children"]=[{"name":"Lanterns","position":[0,0.1,-0.6],"scale":[0.9,0.04,0.02],
            "components":[{"type":"MeshRenderer","mesh":"Box","material":lit,"castShadows":False,"receiveShadows":False}]}]
    kids.append(top)
    body='{\n  "name": "%s",\n  "children": [\n    %s\n  ]\n}\n'%(fname, ',\n    '.join(json.dumps(c) for c in kids))
    open(os.path.join(ROOT, fname + '.json'), 'w').write(body)
write_park("SkylineParkDay","SkyDay","SkylineParkDay",None)
write_park("SkylineParkNight","SkyNight","SkylineParkNight","SkylineWindowsNight")
