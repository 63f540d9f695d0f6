{"tape":1,"seed":4,"start":0,"monotonic":0,"remote":[],"settings":[]}
[3,"mo