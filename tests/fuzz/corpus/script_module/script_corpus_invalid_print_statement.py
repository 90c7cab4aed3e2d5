# expect: 17
print "hi"
