# A game that prints each key of its list the frame it goes down, and any
# text typed, so a page's test sees which keys reached the game.


def update():
    k = input.keyboard
    keys = [("r", k.r), ("f", k.f), ("l", k.l), ("a", k.a), ("equals", k.equals), ("minus", k.minus),
            ("num_0", k.num_0), ("f5", k.f5), ("f11", k.f11), ("f12", k.f12), ("tab", k.tab),
            ("left_ctrl", k.left_ctrl), ("left_alt", k.left_alt), ("left_meta", k.left_meta),
            ("left_shift", k.left_shift), ("right", k.right), ("space", k.space)]
    for name, key in keys:
        if key.pressed:
            print("pressed " + name)
    if k.text != "":
        print("typed " + k.text)
