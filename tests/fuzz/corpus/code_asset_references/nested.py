world.spawn(sprite=Sprite("hero"), sound="sfx/")
Tilemap("levle")
